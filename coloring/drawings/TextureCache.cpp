/*
 * Keeps weak links by key for lookup and a short list of strong holds that keeps recent textures
 * alive. A hit in Find and a Put of a texture both go through Touch, which moves the key to the
 * front. Put calls Erase first, so a key is never both live and missing.
 */
#include "coloring/drawings/TextureCache.h"

#include <algorithm>

using platform::Texture;

std::shared_ptr<Texture> TextureCache::Find(int key) {
    auto it = m_live.find(key);
    if (it == m_live.end()) return nullptr;
    auto texture = it->second.lock();
    if (!texture) {
        m_live.erase(it);
        return nullptr;
    }
    Touch(key, texture);
    return texture;
}

void TextureCache::Put(int key, std::shared_ptr<Texture> texture) {
    Erase(key);
    if (!texture) {
        m_missing.insert(key);
        return;
    }
    m_live[key] = texture;
    Touch(key, texture);
}

void TextureCache::Erase(int key) {
    m_live.erase(key);
    m_missing.erase(key);
    std::erase_if(m_recent, [key](const auto& entry) { return entry.first == key; });
}

void TextureCache::Clear() {
    m_live.clear();
    m_missing.clear();
    m_recent.clear();
}

bool TextureCache::Known(int key) const {
    if (m_missing.count(key)) return true;
    auto it = m_live.find(key);
    return it != m_live.end() && !it->second.expired();
}

size_t TextureCache::Size() const {
    return static_cast<size_t>(std::count_if(m_live.begin(), m_live.end(),
                                             [](const auto& entry) { return !entry.second.expired(); }));
}

void TextureCache::Touch(int key, const std::shared_ptr<Texture>& texture) {
    std::erase_if(m_recent, [key](const auto& entry) { return entry.first == key; });
    if (m_capacity == 0) return;
    m_recent.emplace_front(key, texture);
    // With capacity 2, putting 1 and 2, finding 1 and putting 3 leaves 3 and 1; 2 lives on only
    // while someone else holds it.
    if (m_recent.size() > m_capacity) m_recent.pop_back();
    // Entries whose texture went away with their last holder.
    std::erase_if(m_live, [](const auto& entry) { return entry.second.expired(); });
}
