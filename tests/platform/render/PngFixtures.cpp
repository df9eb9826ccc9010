#include "tests/platform/render/PngFixtures.h"

#include <stdexcept>
#include <string>

namespace platform::test {

namespace {

uint32_t ReadBe32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

void AppendBe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct Ctx {
    spng_ctx* ctx;
    explicit Ctx(int flags) : ctx(spng_ctx_new(flags)) {}
    ~Ctx() { spng_ctx_free(ctx); }
};

void Check(int ret, const char* what) {
    if (ret != 0) throw std::runtime_error(std::string(what) + ": " + spng_strerror(ret));
}

}  // namespace

std::vector<uint8_t> EncodeRaw(const RawPng& raw) {
    Ctx enc(SPNG_CTX_ENCODER);
    spng_ihdr ihdr = raw.ihdr;
    Check(spng_set_option(enc.ctx, SPNG_ENCODE_TO_BUFFER, 1), "buffer");
    Check(spng_set_ihdr(enc.ctx, &ihdr), "ihdr");
    spng_plte plte = raw.plte.value_or(spng_plte{});
    spng_trns trns = raw.trns.value_or(spng_trns{});
    if (raw.plte) Check(spng_set_plte(enc.ctx, &plte), "plte");
    if (raw.trns) Check(spng_set_trns(enc.ctx, &trns), "trns");
    Check(spng_encode_image(enc.ctx, raw.rows.data(), raw.rows.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE),
          "encode");
    size_t length = 0;
    int error = 0;
    auto* buffer = static_cast<uint8_t*>(spng_get_png_buffer(enc.ctx, &length, &error));
    Check(error, "buffer");
    std::vector<uint8_t> out(buffer, buffer + length);
    free(buffer);
    return out;
}

std::vector<uint8_t> EncodeGreyRgba(uint32_t width, uint32_t height) {
    RawPng raw;
    raw.ihdr.width = width;
    raw.ihdr.height = height;
    raw.ihdr.bit_depth = 8;
    raw.ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    raw.rows.assign(size_t{width} * height * 4, 0x80);
    return EncodeRaw(raw);
}

std::vector<uint8_t> DecodeTopDown(std::span<const uint8_t> png, uint32_t& width, uint32_t& height) {
    Ctx dec(0);
    Check(spng_set_png_buffer(dec.ctx, png.data(), png.size()), "buffer");
    spng_ihdr ihdr{};
    Check(spng_get_ihdr(dec.ctx, &ihdr), "ihdr");
    width = ihdr.width;
    height = ihdr.height;
    std::vector<uint8_t> out(size_t{width} * height * 4);
    Check(spng_decode_image(dec.ctx, out.data(), out.size(), SPNG_FMT_RGBA8, 0), "decode");
    return out;
}

size_t FindChunk(std::span<const uint8_t> png, std::string_view type) {
    for (size_t at = 8; at + 12 <= png.size();) {
        if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == type) return at;
        at += 12 + size_t{ReadBe32(png, at)};
    }
    return std::string_view::npos;
}

size_t ChunkCrcEnd(std::span<const uint8_t> png, std::string_view type) {
    const size_t at = FindChunk(png, type);
    if (at == std::string_view::npos) throw std::runtime_error("no chunk " + std::string(type));
    return at + 12 + size_t{ReadBe32(png, at)} - 1;
}

std::vector<uint8_t> InsertBeforeIend(std::span<const uint8_t> png, std::string_view type,
                                      std::span<const uint8_t> data) {
    const size_t iend = FindChunk(png, "IEND");
    if (iend == std::string_view::npos) throw std::runtime_error("no IEND");
    std::vector<uint8_t> out(png.begin(), png.begin() + iend);
    AppendBe32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    AppendBe32(out, Crc32(std::span(out).subspan(typeAt)));
    out.insert(out.end(), png.begin() + iend, png.end());
    return out;
}

}  // namespace platform::test
