// Reads the committed stickers, fill patterns, pattern icons and effect particles and checks what the
// stage relies on: how many there are, their sizes, transparent backgrounds, patterns that tile without
// a seam and never hold the fill's marker colour, and white sprites where the code tints them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Png.h"
#include "platform/render/Texture.h"

namespace {

namespace fs = std::filesystem;
using platform::Texture;

// New stickers may be added without touching this number, since it is a floor, while kPatterns and
// kIcons are matched exactly. There is one icon more than there are patterns because icon 0 is the
// plain white swatch.
constexpr int kMinStickers = 24;
constexpr int kPatterns = 24;
constexpr int kIcons = 25;

// The index is padded to two digits, so 7 gives stem_07.png.
fs::path TexturePath(const char* folder, const char* stem, int index) {
    char name[40];
    std::snprintf(name, sizeof name, "%s_%02d.png", stem, index);
    return fs::path(CZ_RESOURCES_DIR) / "Texture" / folder / name;
}

// How many of stem_00.png, stem_01.png, ... exist without a gap.
int CountNumbered(const char* folder, const char* stem) {
    // n is both the count and the next index to try, so the first gap ends the loop: with 00, 01
    // and 03 present the result is 2.
    int n = 0;
    while (fs::exists(TexturePath(folder, stem, n))) ++n;
    return n;
}

// Counts by extension whatever the stem, so a misnamed PNG or one after a gap makes this larger
// than CountNumbered. The tests compare the two to catch both. A missing folder makes
// directory_iterator throw.
int CountPngs(const char* folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CZ_RESOURCES_DIR) / "Texture" / folder))
        n += entry.path().extension() == ".png";
    return n;
}

// Rows follow one another with four bytes per pixel, alpha last: in a texture 10 wide, pixel (3,
// 2) starts at byte (2 * 10 + 3) * 4 = 92. Nothing checks the range, and the pointer is into the
// texture's own bytes, so the texture must outlive it.
const uint8_t* Pixel(const Texture& t, int x, int y) {
    return t.Bytes().data() + (static_cast<size_t>(y) * t.Width() + x) * 4;
}

bool CornersClear(const Texture& t) {
    const int w = t.Width() - 1, h = t.Height() - 1;
    return Pixel(t, 0, 0)[3] == 0 && Pixel(t, w, 0)[3] == 0 && Pixel(t, 0, h)[3] == 0 &&
           Pixel(t, w, h)[3] == 0;
}

// Share of the whole rectangle, margins included, with alpha of 200 or more. Soft edges below that
// do not count.
double OpaqueShare(const Texture& t) {
    int opaque = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) opaque += Pixel(t, x, y)[3] >= 200;
    return static_cast<double>(opaque) / (t.Width() * t.Height());
}

// Mean absolute channel difference between column (or row) a and b.
double LineDifference(const Texture& t, bool columns, int a, int b) {
    // Comparing two columns walks down the height; comparing two rows walks across the width.
    const int length = columns ? t.Height() : t.Width();
    long sum = 0;
    for (int i = 0; i < length; ++i) {
        const uint8_t* p = columns ? Pixel(t, a, i) : Pixel(t, i, a);
        const uint8_t* q = columns ? Pixel(t, b, i) : Pixel(t, i, b);
        // The bytes are promoted to int before the subtraction, so 10 - 250 is -240 and not a
        // wrapped value.
        for (int c = 0; c < 4; ++c) sum += std::abs(p[c] - q[c]);
    }
    return static_cast<double>(sum) / (length * 4);
}

// The wrap-around neighbours (last and first line) differ no more than neighbouring lines on average.
void ExpectSeamless(const Texture& t, bool columns) {
    // Needs at least two lines, as the average divides by lines - 1; PatternTest asserts a size of
    // 16 or more first. A texture of 16 columns has 15 inner pairs, and the pair (15, 0) is the
    // seam. A flat colour passes with 0 against 0.
    const int lines = columns ? t.Width() : t.Height();
    double inner = 0;
    for (int i = 0; i + 1 < lines; ++i) inner += LineDifference(t, columns, i, i + 1);
    inner /= lines - 1;
    EXPECT_LE(LineDifference(t, columns, lines - 1, 0), inner) << (columns ? "left/right" : "top/bottom");
}

TEST(PatternStickerTest, AtLeastTwentyFourStickersNumberedWithoutGaps) {
    const int n = CountNumbered("Sticker", "sticker");
    EXPECT_GE(n, kMinStickers);
    EXPECT_EQ(CountPngs("Sticker"), n);
}

TEST(PatternStickerTest, StickersSizedWithTransparentBackground) {
    // With no stickers this loop checks nothing; the test above is the one that fails then.
    for (int i = 0; i < CountNumbered("Sticker", "sticker"); ++i) {
        SCOPED_TRACE(TexturePath("Sticker", "sticker", i).string());
        auto t = platform::LoadPngFile(TexturePath("Sticker", "sticker", i));
        ASSERT_TRUE(t);
        const int longer = std::max(t->Width(), t->Height());
        EXPECT_GE(longer, 96);
        EXPECT_LE(longer, 160);
        EXPECT_GE(std::min(t->Width(), t->Height()), 48);
        EXPECT_TRUE(CornersClear(*t));
        EXPECT_GT(OpaqueShare(*t), 0.3);  // a picture, not a blank or a speck
    }
}

// Each pattern index is a test of its own, so one bad pattern does not hide the others.
class PatternTest : public ::testing::TestWithParam<int> {};

TEST_P(PatternTest, OpaqueSeamlessWithoutMarker) {
    auto t = platform::LoadPngFile(TexturePath("Pattern", "pattern", GetParam()));
    ASSERT_TRUE(t);
    ASSERT_GE(std::min(t->Width(), t->Height()), 16);
    int marker = 0, clear = 0;
    for (int y = 0; y < t->Height(); ++y) {
        for (int x = 0; x < t->Width(); ++x) {
            const uint8_t* p = Pixel(*t, x, y);
            // The marker is magenta with zero alpha, so such a pixel raises both counters; opaque
            // magenta raises neither and is allowed.
            marker += p[0] == 255 && p[1] == 0 && p[2] == 255 && p[3] == 0;
            clear += p[3] != 255;
        }
    }
    EXPECT_EQ(marker, 0);
    EXPECT_EQ(clear, 0);
    ExpectSeamless(*t, true);
    ExpectSeamless(*t, false);
}

INSTANTIATE_TEST_SUITE_P(AllPatterns, PatternTest, ::testing::Range(0, kPatterns));

TEST(PatternStickerTest, ExactlyTwentyFourPatternsAndTwentyFiveIcons) {
    EXPECT_EQ(CountNumbered("Pattern", "pattern"), kPatterns);
    EXPECT_EQ(CountPngs("Pattern"), kPatterns);
    EXPECT_EQ(CountNumbered("PatternIcon", "icon"), kIcons);
    EXPECT_EQ(CountPngs("PatternIcon"), kIcons);
}

TEST(PatternStickerTest, RoundIconsOfOneSize) {
    // Icon 0 sets the size that the others must match, so only its width needs the range check.
    auto swatch = platform::LoadPngFile(TexturePath("PatternIcon", "icon", 0));
    ASSERT_TRUE(swatch);
    EXPECT_GE(swatch->Width(), 64);
    EXPECT_LE(swatch->Width(), 128);
    for (int i = 0; i < kIcons; ++i) {
        SCOPED_TRACE(i);
        auto t = platform::LoadPngFile(TexturePath("PatternIcon", "icon", i));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Width(), swatch->Width());
        EXPECT_EQ(t->Height(), swatch->Height());
        EXPECT_TRUE(CornersClear(*t));
        // A disc that fills its square covers about 0.785 of it, which passes, and still leaves
        // the corners clear.
        EXPECT_GT(OpaqueShare(*t), 0.5);
    }
}

// Every visible pixel white, so that the tint alone gives the colour.
bool WhiteOnly(const Texture& t) {
    // Colour under zero alpha is ignored, so a fully transparent texture counts as white. The
    // opaque share checks are what rule out blank images.
    for (int y = 0; y < t.Height(); ++y) {
        for (int x = 0; x < t.Width(); ++x) {
            const uint8_t* p = Pixel(t, x, y);
            if (p[3] != 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) return false;
        }
    }
    return true;
}

TEST(PatternStickerTest, SwatchIsWhiteAndPatternIconsAreNot) {
    for (int i = 0; i < kIcons; ++i) {
        SCOPED_TRACE(i);
        auto t = platform::LoadPngFile(TexturePath("PatternIcon", "icon", i));
        ASSERT_TRUE(t);
        // Equality checks both directions: icon 0 must be white, and each other icon must hold at
        // least one visible pixel that is not.
        EXPECT_EQ(WhiteOnly(*t), i == 0);
    }
}

TEST(PatternStickerTest, SmallWhiteEffectParticles) {
    for (const char* name : {"sparkle.png", "star_small.png"}) {
        SCOPED_TRACE(name);
        auto t = platform::LoadPngFile(fs::path(CZ_RESOURCES_DIR) / "Texture" / "Effect" / name);
        ASSERT_TRUE(t);
        EXPECT_GE(std::max(t->Width(), t->Height()), 16);
        EXPECT_LE(std::max(t->Width(), t->Height()), 64);
        EXPECT_TRUE(WhiteOnly(*t));
        EXPECT_TRUE(CornersClear(*t));
        EXPECT_GT(OpaqueShare(*t), 0.1);
    }
}

}  // namespace
