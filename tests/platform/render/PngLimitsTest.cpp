#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "platform/os/Log.h"
#include "platform/render/Png.h"
#include "tests/platform/render/PngFixtures.h"

namespace platform {
namespace {

using test::EncodeGreyRgba;

// Expects the decode to fail with exactly one logged error.
void ExpectRefused(std::span<const uint8_t> bytes, const PngLimits& limits) {
    ScopedLogCapture log;
    EXPECT_EQ(DecodePng(bytes, limits), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].first, LogLevel::Error);
    EXPECT_TRUE(log.Contains("PNG")) << log.Lines()[0].second;
}

std::vector<uint8_t> Text(size_t bytes) {
    std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    text.resize(bytes, 'a');
    return text;
}

TEST(PngLimits, StoredAndResourceValues) {
    const PngLimits stored = PngLimits::Stored();
    EXPECT_EQ(stored.maxWidth, 2048);
    EXPECT_EQ(stored.maxHeight, 2048);
    EXPECT_EQ(stored.maxInputBytes, 4u << 20);
    EXPECT_EQ(stored.chunkSizeLimit, 64u << 10);
    EXPECT_EQ(stored.chunkCacheLimit, 256u << 10);
    const PngLimits resource = PngLimits::Resource();
    EXPECT_GE(resource.maxWidth, 4096);
    EXPECT_GE(resource.maxInputBytes, stored.maxInputBytes);
}

TEST(PngLimits, ImageSizeIsBoundedByTheLimits) {
    struct Case {
        uint32_t width, height;
        bool stored;
    };
    const Case cases[] = {{2048, 1, true}, {2049, 1, false}, {1, 2048, true}, {1, 2049, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::vector<uint8_t> png = EncodeGreyRgba(c.width, c.height);
        if (c.stored) {
            EXPECT_NE(DecodePng(png, PngLimits::Stored()), nullptr);
        } else {
            ExpectRefused(png, PngLimits::Stored());
        }
        std::shared_ptr<Texture> texture = DecodePng(png, PngLimits::Resource());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), static_cast<int>(c.width));
    }
}

TEST(PngLimits, InputOverTheByteLimitIsRefusedUnread) {
    std::vector<uint8_t> png = EncodeGreyRgba(4, 4);
    const size_t size = png.size();
    PngLimits exact = PngLimits::Stored();
    exact.maxInputBytes = size;
    EXPECT_NE(DecodePng(png, exact), nullptr);
    exact.maxInputBytes = size - 1;
    ExpectRefused(png, exact);

    // Bytes after IEND are never read, so only the size check can refuse this one.
    png.resize((4u << 20) + 1, 0);
    ExpectRefused(png, PngLimits::Stored());
    EXPECT_NE(DecodePng(png, PngLimits::Resource()), nullptr);
}

TEST(PngLimits, FlippedCrcByteIsRefused) {
    const std::vector<uint8_t> text = Text(16);
    const std::vector<uint8_t> png = test::InsertBeforeIend(EncodeGreyRgba(8, 8), "tEXt", text);
    ASSERT_NE(DecodePng(png), nullptr);
    for (const char* chunk : {"IHDR", "IDAT", "tEXt", "IEND"}) {
        SCOPED_TRACE(chunk);
        std::vector<uint8_t> damaged = png;
        damaged[test::ChunkCrcEnd(damaged, chunk)] ^= 0x01;
        ExpectRefused(damaged, PngLimits::Stored());
    }
}

TEST(PngLimits, TruncatedDataIsRefused) {
    const std::vector<uint8_t> png = EncodeGreyRgba(16, 16);
    const size_t idat = test::FindChunk(png, "IDAT");
    const size_t iend = test::FindChunk(png, "IEND");
    for (size_t length : {size_t{7}, size_t{8}, size_t{20}, idat + 10, iend, png.size() - 1}) {
        SCOPED_TRACE(length);
        ExpectRefused(std::span(png).first(length), PngLimits::Stored());
    }
}

TEST(PngLimits, GarbageIsRefused) {
    std::mt19937 random(7);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> signedNoise = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    signedNoise.insert(signedNoise.end(), noise.begin(), noise.end());
    const std::string text = "not a picture at all";
    const std::vector<uint8_t> cases[] = {{}, noise, signedNoise, {text.begin(), text.end()}};
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        ExpectRefused(bytes, PngLimits::Stored());
    }
}

// A zTXt chunk whose text is `inflated` bytes of one letter: a few hundred bytes that inflate far.
std::vector<uint8_t> CompressedText(size_t inflated) {
    const std::vector<uint8_t> text(inflated, 'a');
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<uint8_t> chunk = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    const size_t header = chunk.size();
    chunk.resize(header + size);
    EXPECT_EQ(compress(chunk.data() + header, &size, text.data(), static_cast<uLong>(text.size())), Z_OK);
    chunk.resize(header + size);
    return chunk;
}

TEST(PngLimits, TrailingChunksAreHeldToTheChunkLimits) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::vector<uint8_t>> chunks;
    };
    const Case cases[] = {
        {"text inflating past the chunk size", "zTXt", {CompressedText(100 << 10)}},
        {"text past the cache", "tEXt", {Text(300 << 10)}},
        {"texts adding up past the cache", "tEXt", std::vector(5, Text(60 << 10))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> png = EncodeGreyRgba(4, 4);
        for (const auto& chunk : c.chunks) png = test::InsertBeforeIend(png, c.type, chunk);
        ExpectRefused(png, PngLimits::Stored());
        EXPECT_NE(DecodePng(png, PngLimits::Resource()), nullptr);
    }
    EXPECT_NE(DecodePng(test::InsertBeforeIend(EncodeGreyRgba(4, 4), "zTXt", CompressedText(30 << 10))),
              nullptr);
}

TEST(PngLimits, LargeImageDataIsNotMistakenForALargeChunk) {
    std::mt19937 random(11);
    Texture noisy(512, 512);
    for (uint8_t& byte : noisy.Bytes()) byte = static_cast<uint8_t>(random());
    const std::vector<uint8_t> png = EncodePng(noisy);
    ASSERT_GT(png.size(), PngLimits::Stored().chunkCacheLimit);
    std::shared_ptr<Texture> decoded = DecodePng(png, PngLimits::Stored());
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(std::equal(noisy.Bytes().begin(), noisy.Bytes().end(), decoded->Bytes().begin()));
}

}  // namespace
}  // namespace platform
