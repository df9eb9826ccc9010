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
// A type whose resources are large (kHeldWhileUsed) is cached only while something uses it, plus a few
// megabytes of the most recently loaded, so that what a closed screen showed does not stay for the run.
template <class T>
struct ResourceTraits {
    static constexpr bool kHeldWhileUsed = false;
    static std::span<const char* const> Extensions() { return T::kExtensions; }
    static std::shared_ptr<T> LoadFile(const std::filesystem::path& file) { return T::LoadFile(file); }
    static size_t Bytes(const T&) { return 0; }
};

template <>
struct ResourceTraits<Texture> {
    static constexpr bool kHeldWhileUsed = true;
    static size_t Bytes(const Texture& t) { return t.Bytes().size(); }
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
    // What the recently loaded large resources may hold beyond those in use.
    static constexpr size_t kRecentBytes = size_t{16} << 20;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        using Traits = ResourceTraits<T>;
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        if constexpr (Traits::kHeldWhileUsed) {
            if (auto held = FindHeld(key)) return std::static_pointer_cast<T>(held);
        } else {
            auto& cache = Cache();
            if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        }
        std::shared_ptr<T> loaded;
        if (auto file = Resolve(path, Traits::Extensions())) loaded = Traits::LoadFile(*file);
        if (!loaded) return loaded;
        if constexpr (Traits::kHeldWhileUsed)
            Hold(key, loaded, Traits::Bytes(*loaded));
        else
            Cache()[key] = loaded;
        return loaded;
    }

    // The file behind a resource path, if it exists inside the resources folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        std::span<const char* const> exts);
    static void ClearCache();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Cache();
    // The large resources: found again while anything holds them, and the recent ones kept a while.
    static std::shared_ptr<void> FindHeld(const Key& key);
    static void Hold(const Key& key, std::shared_ptr<void> resource, size_t bytes);
};

}  // namespace platform
