#include "platform/render/Png.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/os/Log.h"
#include "tests/platform/render/PngFixtures.h"

namespace platform {
namespace {

using test::DecodeTopDown;
using test::EncodeRaw;
using test::RawPng;

// The texture's rows in file order (top row first).
std::vector<uint8_t> TopDown(const Texture& texture) {
    const size_t rowBytes = static_cast<size_t>(texture.Width()) * 4;
    std::vector<uint8_t> out;
    for (int y = texture.Height() - 1; y >= 0; --y) {
        auto row = texture.Bytes().subspan(y * rowBytes, rowBytes);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> Bytes(const Texture& texture) {
    return {texture.Bytes().begin(), texture.Bytes().end()};
}

spng_ihdr Header(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                 uint8_t interlace = 0) {
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = bitDepth;
    ihdr.color_type = colorType;
    ihdr.interlace_method = interlace;
    return ihdr;
}

RawPng Raw(spng_ihdr ihdr, std::vector<uint8_t> rows = {}) {
    RawPng raw;
    raw.ihdr = ihdr;
    raw.rows = std::move(rows);
    return raw;
}

Texture SmallPicture() {
    Texture texture(3, 2);
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}, {0.2f, 0.4f, 0.6f, 0.5f},
                            {0, 0, 0, 1}};
    EXPECT_TRUE(texture.SetPixels(colors));
    return texture;
}

// A line drawing of the app's size: flat coloured cells inside black outlines, the rest transparent.
Texture Drawing() {
    Texture texture(720, 864);
    const Color fills[] = {
        {0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.2f, 0.4f, 0.9f, 1}, {1, 0.85f, 0.2f, 1}};
    for (int y = 0; y < 864; ++y) {
        for (int x = 0; x < 720; ++x) {
            const int dx = x - 360, dy = y - 432;
            const int ring = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy))) % 90;
            const bool line = ring < 4 || x % 120 < 3 || y % 144 < 3;
            const int cell = (x / 120 + y / 144) % 5;
            if (line) {
                texture.SetPixel(x, y, Color::Black());
            } else if (cell < 4) {
                texture.SetPixel(x, y, fills[cell]);
            }
        }
    }
    return texture;
}

TEST(Png, RoundTripIsPixelExact) {
    const Texture original = SmallPicture();
    const std::vector<uint8_t> png = EncodePng(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);

    std::shared_ptr<Texture> decoded = DecodePng(png);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 3);
    EXPECT_EQ(decoded->Height(), 2);
    EXPECT_EQ(Bytes(*decoded), Bytes(original));
}

TEST(Png, EncoderWritesTheTopRowFirst) {
    Texture texture(2, 2);
    texture.SetPixel(0, 1, Color(1, 0, 0, 1));
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> file = DecodeTopDown(EncodePng(texture), width, height);
    ASSERT_EQ(file.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(file[12 + 3], 0) << "bottom row must stay transparent";
}

TEST(Png, DecoderPutsTheTopRowAtTheTop) {
    RawPng raw;
    raw.ihdr = Header(2, 3, 8, SPNG_COLOR_TYPE_TRUECOLOR);
    raw.rows = {255, 0,   0,   255, 0,   0,     // top: red
                0,   255, 0,   0,   255, 0,     // middle: green
                0,   0,   255, 0,   0,   255};  // bottom: blue
    std::shared_ptr<Texture> texture = DecodePng(EncodeRaw(raw));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetPixel(1, 2), Color(1, 0, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 1, 1));
}

TEST(Png, EveryColourTypeBecomesRgba8) {
    struct Case {
        const char* name;
        RawPng raw;
        std::vector<uint8_t> topDown;  // expected RGBA8, file order
    };
    RawPng palette = Raw(Header(2, 2, 8, SPNG_COLOR_TYPE_INDEXED), {0, 1, 2, 2});
    palette.plte.emplace();
    palette.trns.emplace();
    palette.plte->n_entries = 3;
    palette.plte->entries[0] = {10, 20, 30, 0};
    palette.plte->entries[1] = {40, 50, 60, 0};
    palette.plte->entries[2] = {70, 80, 90, 0};
    palette.trns->n_type3_entries = 2;
    palette.trns->type3_alpha[0] = 0;
    palette.trns->type3_alpha[1] = 128;
    RawPng greyKey = Raw(Header(2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE), {64, 65});
    greyKey.trns.emplace();
    greyKey.trns->gray = 64;

    const Case cases[] = {
        {"grey 8",
         Raw(Header(2, 2, 8, SPNG_COLOR_TYPE_GRAYSCALE), {0, 255, 128, 64}),
         {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 64, 64, 64, 255}},
        {"grey 1",
         Raw(Header(2, 2, 1, SPNG_COLOR_TYPE_GRAYSCALE), {0b10000000, 0b01000000}),
         {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey alpha",
         Raw(Header(2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA), {200, 0, 100, 50}),
         {200, 200, 200, 0, 100, 100, 100, 50}},
        {"rgb 16",
         Raw(Header(1, 1, 16, SPNG_COLOR_TYPE_TRUECOLOR), {0xAB, 0x12, 0x00, 0xFF, 0xFF, 0x00}),
         {0xAB, 0x00, 0xFF, 255}},
        {"palette with alpha", palette, {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255, 70, 80, 90, 255}},
        {"grey with key", greyKey, {64, 64, 64, 0, 65, 65, 65, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Texture> texture = DecodePng(EncodeRaw(c.raw));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(texture->Width()), c.raw.ihdr.width);
        EXPECT_EQ(TopDown(*texture), c.topDown);
    }
}

TEST(Png, InterlacedImageDecodesLikeItsFileOrder) {
    RawPng raw = Raw(Header(11, 9, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, SPNG_INTERLACE_ADAM7));
    for (size_t i = 0; i < 11 * 9 * 4; ++i) raw.rows.push_back(static_cast<uint8_t>(i * 7 + 3));
    std::shared_ptr<Texture> texture = DecodePng(EncodeRaw(raw));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TopDown(*texture), raw.rows);
}

TEST(Png, EncoderUsesNoRowFiltersAndAFastZlibLevel) {
    const std::vector<uint8_t> png = EncodePng(Drawing());
    const size_t idat = test::FindChunk(png, "IDAT");
    ASSERT_NE(idat, std::string_view::npos);
    // zlib header FLEVEL: 0 is the fastest level, 1 the fast ones; the default level writes 2.
    EXPECT_LE(png[idat + 9] >> 6, 1);

    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    ASSERT_EQ(spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_PROGRESSIVE), 0);
    std::vector<uint8_t> row(720 * 4);
    int ret = 0;
    for (int rows = 0; ret == 0; ++rows) {
        spng_row_info info{};
        if (spng_get_row_info(ctx, &info) != 0) break;
        EXPECT_EQ(info.filter, 0) << "row " << rows;
        ret = spng_decode_row(ctx, row.data(), row.size());
    }
    EXPECT_EQ(ret, SPNG_EOI);
    spng_ctx_free(ctx);
}

TEST(Png, DrawingOfAppSizeStaysSmallAndExact) {
    const Texture drawing = Drawing();
    const std::vector<uint8_t> png = EncodePng(drawing);
    EXPECT_GT(png.size(), 0u);
    EXPECT_LT(png.size(), 200u * 1024);
    std::shared_ptr<Texture> decoded = DecodePng(png, PngLimits::Stored());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(Bytes(*decoded), Bytes(drawing));
}

TEST(Png, EmptyTextureHasNoPng) {
    ScopedLogCapture log;
    EXPECT_TRUE(EncodePng(Texture(0, 0)).empty());
    EXPECT_TRUE(EncodePng(Texture(4, 0)).empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(Png, DecodeIntoReplacesPixelsKeepsStateAndApplies) {
    Texture into(1, 1);
    into.SetFilter(Texture::Filter::Point);
    const uint64_t before = into.Version();
    const Texture original = SmallPicture();
    ASSERT_TRUE(DecodePngInto(EncodePng(original), into));
    EXPECT_EQ(into.Width(), 3);
    EXPECT_EQ(into.Height(), 2);
    EXPECT_EQ(Bytes(into), Bytes(original));
    EXPECT_EQ(into.GetFilter(), Texture::Filter::Point);
    EXPECT_GT(into.Version(), before);
}

TEST(Png, FailedDecodeIntoLeavesTheTextureAlone) {
    Texture into(2, 1);
    into.Fill(Color(0.5f, 0.5f, 0.5f, 1));
    const std::vector<uint8_t> before = Bytes(into);
    std::vector<uint8_t> png = EncodePng(Drawing());
    png.resize(png.size() / 2);
    ScopedLogCapture log;
    EXPECT_FALSE(DecodePngInto(png, into));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(into.Width(), 2);
    EXPECT_EQ(Bytes(into), before);
    EXPECT_EQ(into.Version(), 1u);
}

TEST(Png, LoadsAFileAndReportsAMissingOne) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "png_load_test";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> png = EncodePng(SmallPicture());
    std::ofstream(dir / "small.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    std::shared_ptr<Texture> loaded = LoadPngFile(dir / "small.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Bytes(*loaded), Bytes(SmallPicture()));

    ScopedLogCapture log;
    EXPECT_EQ(LoadPngFile(dir / "missing.png"), nullptr);
    EXPECT_EQ(LoadPngFile(dir), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("missing.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
