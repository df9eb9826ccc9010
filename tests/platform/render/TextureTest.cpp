#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "platform/os/Log.h"

namespace platform {
namespace {

std::array<uint8_t, 4> BytesAt(const Texture& texture, size_t offset) {
    auto bytes = texture.Bytes();
    return {bytes[offset], bytes[offset + 1], bytes[offset + 2], bytes[offset + 3]};
}

TEST(Texture, StartsTransparentBlackWithDefaultState) {
    Texture texture(3, 2);
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    ASSERT_EQ(texture.Bytes().size(), 3u * 2 * 4);
    for (uint8_t byte : texture.Bytes()) EXPECT_EQ(byte, 0);
    EXPECT_EQ(texture.GetFilter(), Texture::Filter::Bilinear);
    EXPECT_FALSE(texture.Mipmaps());
    EXPECT_EQ(texture.Version(), 1u);
    EXPECT_EQ(texture.Gpu(), nullptr);
}

TEST(Texture, NegativeSizeBecomesEmptyAndLogs) {
    ScopedLogCapture log;
    Texture texture(-4, 5);
    EXPECT_EQ(texture.Width(), 0);
    EXPECT_EQ(texture.Height(), 5);
    EXPECT_TRUE(texture.Bytes().empty());
    EXPECT_TRUE(log.Contains("negative width"));
}

TEST(Texture, EmptyTextureIsSafeToUse) {
    Texture texture(0, 0);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(texture.GetPixels().empty());
    EXPECT_TRUE(texture.SetPixels({}));
    texture.SetPixel(0, 0, Color::White());
    texture.Fill(Color::White());
    EXPECT_TRUE(texture.Bytes().empty());
}

TEST(Texture, PixelsAreAddressedBottomUp) {
    struct Case {
        int x, y;
        size_t offset;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 4}, {0, 1, 4 * 4}, {3, 2, (3 + 2 * 4) * 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        Texture texture(4, 3);
        texture.SetPixel(c.x, c.y, Color(1.0f, 0.0f, 1.0f, 0.2f));
        EXPECT_EQ(BytesAt(texture, c.offset), (std::array<uint8_t, 4>{255, 0, 255, 51}));
        size_t nonZero = 0;
        for (uint8_t byte : texture.Bytes()) nonZero += byte != 0;
        EXPECT_EQ(nonZero, 3u);
    }
}

TEST(Texture, FloatsAreClampedAndRoundedToBytes) {
    struct Case {
        float value;
        uint8_t byte;
    };
    const Case cases[] = {
        {0.99f, 252}, {0.5f, 128}, {1.0f / 255.0f, 1}, {1.0f, 255},
        {1.5f, 255},  {-0.2f, 0},  {0.0f, 0},          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Texture texture(1, 1);
        texture.SetPixel(0, 0, Color(c.value, c.value, c.value, c.value));
        EXPECT_EQ(BytesAt(texture, 0), (std::array<uint8_t, 4>{c.byte, c.byte, c.byte, c.byte}));
    }
}

TEST(Texture, EveryByteSurvivesAFloatRoundTrip) {
    for (int byte = 0; byte < 256; ++byte) {
        const float value = Texture::ToFloat(static_cast<uint8_t>(byte));
        EXPECT_FLOAT_EQ(value, byte / 255.0f);
        EXPECT_EQ(Texture::ToByte(value), byte);
    }
}

TEST(Texture, GetPixelClampsToTheNearestEdge) {
    Texture texture(2, 2);
    texture.Bytes()[0] = 10;   // (0, 0)
    texture.Bytes()[4] = 20;   // (1, 0)
    texture.Bytes()[8] = 30;   // (0, 1)
    texture.Bytes()[12] = 40;  // (1, 1)
    struct Case {
        int x, y;
        uint8_t red;
    };
    const Case cases[] = {{-1, -1, 10}, {5, -3, 20}, {-7, 9, 30}, {2, 2, 40}, {1, -1, 20}, {-1, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_FLOAT_EQ(texture.GetPixel(c.x, c.y).r, c.red / 255.0f);
    }
}

TEST(Texture, SetPixelOutsideIsIgnored) {
    Texture texture(2, 2);
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}}) texture.SetPixel(x, y, Color::White());
    for (uint8_t byte : texture.Bytes()) EXPECT_EQ(byte, 0);
}

TEST(Texture, GetPixelsAndSetPixelsUseRowMajorBottomUpOrder) {
    Texture texture(3, 2);
    std::vector<Color> colors;
    for (int i = 0; i < 6; ++i) colors.emplace_back(i / 255.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(texture.SetPixels(colors));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(texture.Bytes()[i * 4], i);
    EXPECT_EQ(texture.GetPixel(2, 1), colors[2 + 1 * 3]);
    EXPECT_EQ(texture.GetPixels(), colors);
}

TEST(Texture, SetPixelsOfTheWrongSizeChangesNothing) {
    Texture texture(2, 2);
    texture.Fill(Color(0.2f, 0.4f, 0.6f, 0.8f));
    const std::vector<uint8_t> before(texture.Bytes().begin(), texture.Bytes().end());
    for (size_t count : {0u, 3u, 5u}) {
        SCOPED_TRACE(count);
        ScopedLogCapture log;
        EXPECT_FALSE(texture.SetPixels(std::vector<Color>(count, Color::White())));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), texture.Bytes().begin()));
    }
}

TEST(Texture, FillResizeAndCopy) {
    Texture texture(2, 1);
    texture.Fill(Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(BytesAt(texture, 4), (std::array<uint8_t, 4>{255, 128, 0, 255}));

    Texture copy(5, 5);
    copy.SetFilter(Texture::Filter::Point);
    copy.CopyFrom(texture);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Height(), 1);
    EXPECT_EQ(copy.GetPixels(), texture.GetPixels());
    EXPECT_EQ(copy.GetFilter(), Texture::Filter::Point);

    texture.Resize(3, 4);
    EXPECT_EQ(texture.Bytes().size(), 3u * 4 * 4);
    for (uint8_t byte : texture.Bytes()) EXPECT_EQ(byte, 0);
}

TEST(Texture, SwapPixelsLeavesSamplingStateInPlace) {
    Texture a(1, 1);
    Texture b(2, 3);
    a.Fill(Color::White());
    a.SetFilter(Texture::Filter::Point);
    a.SwapPixels(b);
    EXPECT_EQ(a.Width(), 2);
    EXPECT_EQ(a.Height(), 3);
    EXPECT_EQ(a.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.GetPixel(0, 0), Color::White());
    EXPECT_EQ(a.GetFilter(), Texture::Filter::Point);
    EXPECT_EQ(b.GetFilter(), Texture::Filter::Bilinear);
}

TEST(Texture, ApplyMakesTheGpuCopyStale) {
    Texture texture(1, 1);
    const Texture& renderersView = texture;
    auto gpu = std::make_unique<Texture::GpuCopy>();
    gpu->version = renderersView.Version();
    renderersView.SetGpu(std::move(gpu));
    ASSERT_NE(renderersView.Gpu(), nullptr);
    EXPECT_EQ(renderersView.Gpu()->version, texture.Version());

    texture.Apply();
    EXPECT_EQ(texture.Version(), 2u);
    EXPECT_NE(renderersView.Gpu()->version, texture.Version());
}

TEST(Texture, MoveTakesPixelsAndGpuCopy) {
    Texture source(2, 2);
    source.Fill(Color::White());
    source.SetGpu(std::make_unique<Texture::GpuCopy>());
    Texture::GpuCopy* gpu = source.Gpu();

    Texture moved(std::move(source));
    EXPECT_EQ(moved.Width(), 2);
    EXPECT_EQ(moved.GetPixel(1, 1), Color::White());
    EXPECT_EQ(moved.Gpu(), gpu);
    EXPECT_EQ(source.Width(), 0);
    EXPECT_TRUE(source.Bytes().empty());

    Texture target(1, 1);
    const uint64_t before = target.Version();
    target = std::move(moved);
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(target.Gpu(), gpu);
    EXPECT_GT(target.Version(), before);
    EXPECT_NE(target.Gpu()->version, target.Version());
}

TEST(Texture, IdsAreNeverReused) {
    std::set<uint64_t> ids;
    for (int i = 0; i < 8; ++i) {
        auto texture = std::make_unique<Texture>(1, 1);  // freed each time, so an address may come back
        EXPECT_TRUE(ids.insert(texture->Id()).second);
    }
    Texture source(1, 1);
    Texture moved(std::move(source));
    EXPECT_NE(moved.Id(), source.Id());
    EXPECT_TRUE(ids.insert(moved.Id()).second);
}

// Canvas-sized buffers start on a huge-page boundary so that the system can back them with few pages;
// small ones come from the ordinary heap. Both behave as plain zeroed pixels.
TEST(Texture, LargeBuffersStartOnAHugePageBoundary) {
    Texture canvas(720, 864);
    Texture icon(88, 88);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(canvas.Bytes().data()) % (uintptr_t{2} << 20), 0u);
    EXPECT_EQ(canvas.Bytes().size(), size_t{720} * 864 * 4);
    EXPECT_EQ(canvas.GetPixel(719, 863), Color::Clear());
    canvas.Resize(1024, 1024);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(canvas.Bytes().data()) % (uintptr_t{2} << 20), 0u);
    canvas.SwapPixels(icon);
    EXPECT_EQ(icon.Width(), 1024);
    EXPECT_EQ(canvas.Width(), 88);
}

TEST(Texture, AShownOnlyTextureLetsItsPixelsGoOnceUploadedAndKeepsItsSize) {
    Texture shown(4, 3), kept(4, 3);
    shown.Fill(Color::White());
    kept.Fill(Color::White());
    shown.SetShownOnly(true);
    shown.Uploaded();
    kept.Uploaded();
    EXPECT_FALSE(shown.HasPixels());
    EXPECT_EQ(shown.Width(), 4);
    EXPECT_EQ(shown.Height(), 3);
    EXPECT_EQ(shown.GetPixel(1, 1), Color::Clear());
    shown.SetPixel(1, 1, Color::Black());  // ignored, not written past the freed pixels
    EXPECT_TRUE(kept.HasPixels());
    EXPECT_EQ(kept.GetPixel(1, 1), Color::White());
}

TEST(Texture, OneUserThatReadsThePixelsKeepsThemForEveryone) {
    Texture texture(2, 2);
    texture.SetShownOnly(false);  // say, the fill reads it
    texture.SetShownOnly(true);   // and a view only shows it
    texture.Uploaded();
    EXPECT_FALSE(texture.ShownOnly());
    EXPECT_TRUE(texture.HasPixels());
}

TEST(Texture, AnUnsetTextureHasItsSizeAndRoomForEveryPixel) {
    Texture texture(5, 7, Texture::kUnset);
    EXPECT_EQ(texture.Width(), 5);
    EXPECT_EQ(texture.Height(), 7);
    EXPECT_EQ(texture.Bytes().size(), 5u * 7 * 4);
    EXPECT_TRUE(texture.HasPixels());
}

}  // namespace
}  // namespace platform
