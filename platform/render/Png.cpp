#include "platform/render/Png.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/os/Log.h"

namespace platform {

namespace {

// Drawings are flat colour regions: unfiltered rows at a low level compress nearly as well as the
// defaults and encode several times faster.
constexpr int kCompressionLevel = 1;

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A decoded texture, or why there is none.
struct Decoded {
    std::optional<Texture> texture;
    std::string error;
};

Decoded DecodeError(const std::string& step, int code) {
    return {std::nullopt, step + ": " + spng_strerror(code)};
}

int AppendToVector(spng_ctx*, void* user, void* data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(user);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + length);
    return 0;
}

int StartEncoder(spng_ctx* ctx, const Texture& texture, std::vector<uint8_t>& out) {
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(texture.Width());
    ihdr.height = static_cast<uint32_t>(texture.Height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int ret = spng_set_png_stream(ctx, AppendToVector, &out);
    if (ret == 0) ret = spng_set_ihdr(ctx, &ihdr);
    if (ret == 0) ret = spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    if (ret == 0) ret = spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel);
    if (ret == 0) {
        ret =
            spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    }
    return ret;
}

// PNG rows run top-down, the texture's bottom-up.
int EncodeRows(spng_ctx* ctx, const Texture& texture) {
    const size_t rowBytes = static_cast<size_t>(texture.Width()) * 4;
    const uint8_t* pixels = texture.Bytes().data();
    int ret = 0;
    for (int y = texture.Height() - 1; y >= 0 && ret == 0; --y) {
        ret = spng_encode_row(ctx, pixels + y * rowBytes, rowBytes);
    }
    return ret == SPNG_EOI ? 0 : (ret == 0 ? SPNG_EINTERNAL : ret);
}

// Feeds the decoder from memory and remembers whether it ever asked for bytes past the end: the
// decoder accepts a file cut inside the IEND checksum, which is truncated all the same.
struct Source {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
    bool overrun = false;
};

int ReadSource(spng_ctx*, void* user, void* dest, size_t length) {
    auto* source = static_cast<Source*>(user);
    if (length > source->bytes.size() - source->offset) {
        source->overrun = true;
        return SPNG_IO_EOF;
    }
    std::memcpy(dest, source->bytes.data() + source->offset, length);
    source->offset += length;
    return 0;
}

int ApplyLimits(spng_ctx* ctx, Source& source, const PngLimits& limits) {
    int ret = limits.checksums ? spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR)
                               : spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    if (ret == 0) {
        ret = spng_set_image_limits(ctx, static_cast<uint32_t>(std::max(limits.maxWidth, 0)),
                                    static_cast<uint32_t>(std::max(limits.maxHeight, 0)));
    }
    if (ret == 0) ret = spng_set_chunk_limits(ctx, limits.chunkSizeLimit, limits.chunkCacheLimit);
    if (ret == 0) ret = spng_set_png_stream(ctx, ReadSource, &source);
    return ret;
}

// Decodes straight into the texture, each PNG row landing on its flipped texture row.
int DecodeRows(spng_ctx* ctx, Texture& texture) {
    const size_t rowBytes = static_cast<size_t>(texture.Width()) * 4;
    const uint32_t height = static_cast<uint32_t>(texture.Height());
    uint8_t* pixels = texture.Bytes().data();
    int ret = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    while (ret == 0) {
        spng_row_info row{};
        ret = spng_get_row_info(ctx, &row);
        if (ret != 0) break;
        if (row.row_num >= height) return SPNG_EINTERNAL;
        ret = spng_decode_row(ctx, pixels + (height - 1 - row.row_num) * rowBytes, rowBytes);
    }
    return ret == SPNG_EOI ? 0 : ret;
}

Decoded Decode(std::span<const uint8_t> bytes, const PngLimits& limits) {
    if (bytes.empty()) return {std::nullopt, "no data"};
    if (bytes.size() > limits.maxInputBytes) {
        return {std::nullopt, std::to_string(bytes.size()) + " bytes, over the limit of " +
                                  std::to_string(limits.maxInputBytes)};
    }
    Context ctx(spng_ctx_new(limits.checksums ? 0 : SPNG_CTX_IGNORE_ADLER32));
    if (!ctx) return {std::nullopt, "out of memory"};
    Source source{bytes};
    if (int ret = ApplyLimits(ctx.get(), source, limits)) return DecodeError("setup", ret);
    spng_ihdr ihdr{};
    if (int ret = spng_get_ihdr(ctx.get(), &ihdr)) return DecodeError("header", ret);
    // Every row is written by the decode, so the pixels start unset.
    Texture texture(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), Texture::kUnset);
    if (int ret = DecodeRows(ctx.get(), texture)) return DecodeError("image", ret);
    // Chunks after the image data are read only on request; they must be sound too.
    if (int ret = spng_decode_chunks(ctx.get())) return DecodeError("trailing chunks", ret);
    if (source.overrun) return {std::nullopt, "truncated"};
    return {std::move(texture), {}};
}

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path, size_t maxBytes,
                                             std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot open";
        return std::nullopt;
    }
    if (size > maxBytes) {
        error = std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
        return std::nullopt;
    }
    std::vector<uint8_t> data(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read";
        return std::nullopt;
    }
    return data;
}

}  // namespace

PngLimits PngLimits::Stored() {
    return {2048, 2048, 4u << 20, 64u << 10, 256u << 10};
}

PngLimits PngLimits::Resource() {
    return {4096, 4096, 32u << 20, 8u << 20, 32u << 20, false};
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
    if (texture.Width() == 0 || texture.Height() == 0) {
        LogError("PNG encode: empty texture");
        return {};
    }
    std::vector<uint8_t> out;
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    int ret = ctx ? StartEncoder(ctx.get(), texture, out) : SPNG_EMEM;
    if (ret == 0) ret = EncodeRows(ctx.get(), texture);
    if (ret != 0) {
        LogError(std::string("PNG encode: ") + spng_strerror(ret));
        return {};
    }
    return out;
}

std::shared_ptr<Texture> DecodePng(std::span<const uint8_t> bytes, const PngLimits& limits) {
    Decoded decoded = Decode(bytes, limits);
    if (!decoded.texture) {
        LogError("PNG decode: " + decoded.error);
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(*decoded.texture));
}

bool DecodePngInto(std::span<const uint8_t> bytes, Texture& into, const PngLimits& limits) {
    Decoded decoded = Decode(bytes, limits);
    if (!decoded.texture) {
        LogError("PNG decode: " + decoded.error);
        return false;
    }
    into.SwapPixels(*decoded.texture);
    into.Apply();
    return true;
}

std::shared_ptr<Texture> LoadPngFile(const std::filesystem::path& path) {
    const PngLimits limits = PngLimits::Resource();
    std::string error;
    std::optional<std::vector<uint8_t>> data = ReadFile(path, limits.maxInputBytes, error);
    Decoded decoded = data ? Decode(*data, limits) : Decoded{std::nullopt, error};
    if (!decoded.texture) {
        LogError("PNG file " + path.string() + ": " + decoded.error);
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(*decoded.texture));
}

}  // namespace platform
