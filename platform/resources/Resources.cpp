#include "platform/resources/Resources.h"

#include <deque>

namespace platform {

namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
    static fs::path root = "resources";
    return root;
}

bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    std::error_code ec;
    auto canonical = fs::weakly_canonical(root, ec);
    RootPath() = ec ? root : canonical;
    ClearCache();
}

const fs::path& Resources::Root() {
    return RootPath();
}

std::optional<fs::path> Resources::Resolve(std::string_view path, std::span<const char* const> exts) {
    if (!SafeRelative(path)) return std::nullopt;
    const fs::path& root = RootPath();
    for (const char* ext : exts) {
        fs::path file = root / (std::string(path) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        // A symlink inside the folder must not lead out of it.
        auto real = fs::canonical(file, ec);
        if (ec) continue;
        auto rel = real.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") continue;
        return real;
    }
    return std::nullopt;
}

namespace {
struct Recent {
    std::shared_ptr<void> resource;
    size_t bytes = 0;
};
struct HeldCache {
    std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> live;
    std::deque<Recent> recent;  // most recent first
    size_t recentBytes = 0;
};
HeldCache& Held() {
    static HeldCache held;
    return held;
}
}  // namespace

std::shared_ptr<void> Resources::FindHeld(const Key& key) {
    auto& live = Held().live;
    auto it = live.find(key);
    if (it == live.end()) return nullptr;
    auto resource = it->second.lock();
    if (!resource) live.erase(it);
    return resource;
}

void Resources::Hold(const Key& key, std::shared_ptr<void> resource, size_t bytes) {
    HeldCache& held = Held();
    std::erase_if(held.live, [](const auto& entry) { return entry.second.expired(); });
    held.live[key] = resource;
    if (bytes > kRecentBytes) return;
    held.recent.push_front({std::move(resource), bytes});
    held.recentBytes += bytes;
    while (held.recentBytes > kRecentBytes) {
        held.recentBytes -= held.recent.back().bytes;
        held.recent.pop_back();
    }
}

void Resources::ClearCache() {
    Cache().clear();
    Held() = {};
}

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<Key, std::shared_ptr<void>> cache;
    return cache;
}

}  // namespace platform
