#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/render/Png.h"
#include "platform/render/Texture.h"

namespace platform {

// How a resource type is found and read. Types provide kExtensions and LoadFile; textures come from PNG.
template <class T>
struct ResourceTraits {
    static std::span<const char* const> Extensions() { return T::kExtensions; }
    static std::shared_ptr<T> LoadFile(const std::filesystem::path& file) { return T::LoadFile(file); }
};

template <>
struct ResourceTraits<Texture> {
    static std::span<const char* const> Extensions() {
        static constexpr const char* exts[] = {".png"};
        return exts;
    }
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file) { return LoadPngFile(file); }
};

// Resources by path relative to the resources folder, without extension ("Sound/snd_col_001").
// A path that is missing, of the wrong kind, or that leaves the folder gives none. Results are cached.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded;
        if (auto file = Resolve(path, ResourceTraits<T>::Extensions()))
            loaded = ResourceTraits<T>::LoadFile(*file);
        if (loaded) cache[key] = loaded;
        return loaded;
    }

    // The file behind a resource path, if it exists inside the resources folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::span<const char* const> exts);
    static void ClearCache();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Cache();
};

}  // namespace platform
