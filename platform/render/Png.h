#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

// Bounds a decode is held to, so that damaged or hostile bytes cost little memory and time.
struct PngLimits {
    int maxWidth = 0;
    int maxHeight = 0;
    size_t maxInputBytes = 0;
    size_t chunkSizeLimit = 0;
    size_t chunkCacheLimit = 0;
    // Whether the zlib and chunk checksums are verified: always for stored bytes, which may have been
    // damaged; not for the app's own files, whose decoding is on the way to every screen.
    bool checksums = true;

    // For bytes read back from the preference store.
    static PngLimits Stored();
    // For files shipped with the app.
    static PngLimits Resource();
};

// An 8-bit RGBA PNG of the texture; empty on failure (an empty texture has no PNG form).
std::vector<uint8_t> EncodePng(const Texture& texture);

// Any PNG colour type and bit depth comes out as RGBA8 with transparency applied; nullptr on failure.
std::shared_ptr<Texture> DecodePng(std::span<const uint8_t> bytes,
                                   const PngLimits& limits = PngLimits::Stored());

// Replaces the size and pixels of `into` and calls Apply(); on failure `into` is left as it was.
bool DecodePngInto(std::span<const uint8_t> bytes, Texture& into,
                   const PngLimits& limits = PngLimits::Stored());

std::shared_ptr<Texture> LoadPngFile(const std::filesystem::path& path);

}  // namespace platform
