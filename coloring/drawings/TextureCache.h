#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "platform/render/Texture.h"

// Textures by picture, bounded: a texture that anyone still holds is found again (so nothing in use is
// decoded twice), and the last `capacity` ones put or found stay even when no one holds them. Anything
// else is freed as soon as its last holder lets go. A picture can also be known to have no texture (a
// missing file or a damaged drawing), so that it is not tried again on every refresh.
class TextureCache {
public:
    explicit TextureCache(size_t capacity) : m_capacity(capacity) {}

    // The texture kept for `key`, or nullptr; a hit counts as a use.
    std::shared_ptr<platform::Texture> Find(int key);
    // Keeps `texture` for `key`; nullptr records that the picture has none.
    void Put(int key, std::shared_ptr<platform::Texture> texture);
    void Erase(int key);
    void Clear();
    // Whether `key` has a live texture or is known to have none.
    bool Known(int key) const;
    bool KnownMissing(int key) const { return m_missing.count(key) != 0; }
    // Live textures, held by the cache or by anyone else.
    size_t Size() const;

private:
    void Touch(int key, const std::shared_ptr<platform::Texture>& texture);

    size_t m_capacity;
    std::map<int, std::weak_ptr<platform::Texture>> m_live;
    std::deque<std::pair<int, std::shared_ptr<platform::Texture>>> m_recent;  // most recent first
    std::set<int> m_missing;
};
