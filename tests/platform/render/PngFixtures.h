#pragma once

#include <spng.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::test {

// Raw PNG pieces for building inputs the app's own encoder never writes.
struct RawPng {
    spng_ihdr ihdr{};
    std::vector<uint8_t> rows;  // top-down, packed as in the file (16-bit samples big-endian)
    std::optional<spng_plte> plte;
    std::optional<spng_trns> trns;
};

std::vector<uint8_t> EncodeRaw(const RawPng& raw);

// A plain 8-bit RGBA image of the given size, every pixel opaque grey.
std::vector<uint8_t> EncodeGreyRgba(uint32_t width, uint32_t height);

// Decodes independently of the code under test: RGBA8, rows top-down as the file stores them.
std::vector<uint8_t> DecodeTopDown(std::span<const uint8_t> png, uint32_t& width, uint32_t& height);

// Byte offset of the length field of the first chunk of `type`, or npos.
size_t FindChunk(std::span<const uint8_t> png, std::string_view type);

// Byte offset of the last byte of the first `type` chunk's CRC.
size_t ChunkCrcEnd(std::span<const uint8_t> png, std::string_view type);

// Inserts a chunk with a correct CRC just before IEND.
std::vector<uint8_t> InsertBeforeIend(std::span<const uint8_t> png, std::string_view type,
                                      std::span<const uint8_t> data);

}  // namespace platform::test
