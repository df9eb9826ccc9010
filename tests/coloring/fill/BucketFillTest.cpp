/*
 * Compares two flood fills, a literal one and a faster one, on hand-drawn pictures and on random
 * scenes. Hand cases turn text pictures into a line image and a canvas, run the literal fill and
 * hold it against the drawn result. The faster fill then has to give the same bytes, result and
 * version. Random scenes have no drawn result and rely on the literal fill alone as the reference.
 * Further tests cover the guard message, pattern alignment, mismatched sizes and the matching of
 * colours to stored bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "coloring/fill/BucketFill.h"
#include "coloring/fill/FillLiteral.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/fill/PointQueue.h"
#include "platform/render/Texture.h"
#include "tests/coloring/fill/FillFixtures.h"

// Lets GoogleTest print a result in words. The function is found through its argument's namespace,
// so it has to stay outside the unnamed one.
void PrintTo(const FillResult& result, std::ostream* os) {
    // Indexed by the numeric value of the status, so the names must follow the order of the
    // enumerators.
    static const char* const kNames[] = {"Filled", "Unchanged", "QueueGuard"};
    *os << kNames[static_cast<int>(result.status)] << " " << result.queueSize;
}

namespace {

using namespace filltest;
using platform::Color;
using platform::Texture;

// A 3 x 2 pattern whose six pixels all differ.
Texture SmallPattern() {
    // The sides differ in length and no two pixels are alike, so a tile that is shifted, mirrored
    // or turned shows up in the comparison.
    Texture pattern(3, 2);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i)
            SetPixelBytes(pattern, i, j, {uint8_t(30 + 60 * i), uint8_t(90 * j), 77, 255});
    }
    return pattern;
}

// Pictures are written top row first, as they look; (x, y) counts from the bottom-left like the textures.
// Line codes: '.' alpha 0, 'a' alpha 216, 'z' alpha 217, '#' alpha 255; 'o' marks an open start pixel and
// '@' a start on the line.
struct Picture {
    // Needs at least one row, and rows of equal length, because the width is read from the first
    // one.
    std::vector<std::string> rows;
    int Width() const { return static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    // Flips the vertical axis: in a picture of three rows y = 0 reads rows[2], the bottom one.
    char At(int x, int y) const { return rows[Height() - 1 - y][x]; }
};

// Builds the line image and reports the marked start through the second argument, which stays
// untouched when there is no mark. With several marks the last one scanned would win.
Texture LineImage(const Picture& picture, std::optional<FillPoint>& start) {
    Texture line(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const char c = picture.At(x, y);
            // The letters a and z sit on either side of the limit between open and line. The @ is
            // as opaque as #, so a start can lie on a line.
            const uint8_t alpha = c == 'a' ? 216 : c == 'z' ? 217 : (c == '#' || c == '@') ? 255 : 0;
            SetPixelBytes(line, x, y, {0, 0, 0, alpha});
            if (c == 'o' || c == '@') start = FillPoint{x, y};
        }
    }
    return line;
}

// Canvas codes: 'w' white, 'r' red, 'b' blue, 'g' grey, 'm' the marker; in expected pictures also 'f', the
// fill colour as stored, and 'p', the pattern pixel that tiles onto that place.
std::optional<Rgba> CodeBytes(char code, int x, int y, const Color& fill, const Texture& pattern) {
    // Gives no value for an unknown code. Compare then shows that place as a mismatch, while
    // CanvasFrom needs a value for each pixel, so canvases must use known codes.
    switch (code) {
        case 'w':
            return kWhiteBytes;
        case 'r':
            return kRedBytes;
        case 'b':
            return kBlueBytes;
        case 'g':
            return kGreyBytes;
        case 'm':
            return kMarkerBytes;
        case 'f':
            // Converts the colour as the texture does, so the expected bytes include its rounding.
            return Rgba{Texture::ToByte(fill.r), Texture::ToByte(fill.g), Texture::ToByte(fill.b),
                        Texture::ToByte(fill.a)};
        case 'p':
            // Tiles count from the canvas origin: with the 3 x 2 pattern, place (4, 3) takes
            // pattern pixel (1, 1). The pattern must have pixels, or the remainder divides by
            // zero, so pictures for the empty pattern must not use this code.
            return PixelAt(pattern, x % pattern.Width(), y % pattern.Height());
        default:
            return std::nullopt;
    }
}

Texture CanvasFrom(const Picture& picture) {
    Texture canvas(picture.Width(), picture.Height());
    // A stand-by pattern to satisfy the call; canvas pictures use the fixed colour codes and leave
    // out f and p.
    const Texture none(1, 1);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            SetPixelBytes(canvas, x, y, *CodeBytes(picture.At(x, y), x, y, {}, none));
    }
    return canvas;
}

// The expected picture again, with '?' wherever the canvas holds something else, so a failure shows where.
std::vector<std::string> Compare(const Texture& canvas, const Picture& expected, const Color& fill,
                                 const Texture& pattern) {
    // Starts from the expected rows and overwrites the places that differ, so a perfect match
    // returns them unchanged and the caller can compare the two lists.
    std::vector<std::string> rows = expected.rows;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            if (CodeBytes(expected.At(x, y), x, y, fill, pattern) != PixelAt(canvas, x, y))
                rows[expected.Height() - 1 - y][x] = '?';
        }
    }
    return rows;
}

// SoftGrey is a colour that no stored byte equals, unlike Blue. EmptyPattern asks for a pattern of
// size 0 x 0.
enum class Fill { Blue, SoftGrey, Pattern, EmptyPattern };

// One drawn case. The result defaults to a completed fill, and a case that writes empty braces
// there asks for a default FillResult instead. The explicit start is for points outside the
// picture, which cannot be marked in it.
struct HandCase {
    std::string name;
    Picture lines;
    Picture canvas;
    Fill fill;
    Picture expected;
    FillResult result = {FillStatus::Filled, 0};
    std::optional<FillPoint> start = {};
};

// A closed outline around a 3 x 3 inside, with the start in the middle at (3, 3).
const std::vector<std::string> kSquare = {".......", ".#####.", ".#...#.", ".#.o.#.",
                                          ".#...#.", ".#####.", "......."};
const std::vector<std::string> kThreeByThree = {"...", ".o.", "..."};

// The drawn cases also fix less obvious rules. The start pixel is painted even on a line, and the
// flood goes on from it into open neighbours. Pixels already holding the fill's bytes act as a
// wall, which cannot happen with SoftGrey. In pattern fills, marker pixels already on the canvas
// stop the flood but take the pattern too, even in another region.
const HandCase kHandCases[] = {
    {"ClosedSquareChangesOnlyItsInside",
     {kSquare},
     {{"ggggggg", "grrrrrg", "grwwwrg", "grwwwrg", "grwwwrg", "grrrrrg", "ggggggg"}},
     Fill::Blue,
     {{"ggggggg", "grrrrrg", "grfffrg", "grfffrg", "grfffrg", "grrrrrg", "ggggggg"}}},
    {"RefillRepaintsTheWholeRegion",
     {kSquare},
     {{"ggggggg", "grrrrrg", "grrrwrg", "grrwrrg", "grwrrrg", "grrrrrg", "ggggggg"}},
     Fill::Blue,
     {{"ggggggg", "grrrrrg", "grfffrg", "grfffrg", "grfffrg", "grrrrrg", "ggggggg"}}},
    {"SameByteColourAgainChangesNothing",
     {kSquare},
     {{"ggggggg", "grrrrrg", "grbbbrg", "grbbbrg", "grbbbrg", "grrrrrg", "ggggggg"}},
     Fill::Blue,
     {{"ggggggg", "grrrrrg", "grbbbrg", "grbbbrg", "grbbbrg", "grrrrrg", "ggggggg"}}},
    {"PixelsHoldingTheByteColourStopTheFlood",
     {{".......", ".o.....", "......."}},
     {{"wwwbwww", "wwwbwww", "wwwbwww"}},
     Fill::Blue,
     {{"fffbwww", "fffbwww", "fffbwww"}}},
    {"AColourNoByteEqualsCrossesLookalikes",
     {{".......", ".o.....", "......."}},
     {{"wwwgwww", "wwwgwww", "wwwgwww"}},
     Fill::SoftGrey,
     {{"fffffff", "fffffff", "fffffff"}}},
    {"StartOnAThinLineFillsBothSides",
     {{"...#...", "...@...", "...#..."}},
     {{"wwwrwww", "wwwrwww", "wwwrwww"}},
     Fill::Blue,
     {{"fffrfff", "fffffff", "fffrfff"}}},
    {"StartDeepInAThickLinePaintsOnlyItself",
     {{"..###..", "..#@#..", "..###.."}},
     {{"wwrrrww", "wwrrrww", "wwrrrww"}},
     Fill::Blue,
     {{"wwrrrww", "wwrfrww", "wwrrrww"}}},
    {"DiagonalOnePixelLineSeparates",
     {{"....#", "...#.", "..#..", ".#...", "#...o"}},
     {{"wwwwr", "wwwrw", "wwrww", "wrwww", "rwwww"}},
     Fill::Blue,
     {{"wwwwr", "wwwrf", "wwrff", "wrfff", "rffff"}}},
    {"Alpha216IsOpen",
     {{"..#..", "o.a..", "..#.."}},
     {{"wwrww", "wwwww", "wwrww"}},
     Fill::Blue,
     {{"ffrff", "fffff", "ffrff"}}},
    {"Alpha217IsALine",
     {{"..#..", "o.z..", "..#.."}},
     {{"wwrww", "wwwww", "wwrww"}},
     Fill::Blue,
     {{"ffrww", "ffwww", "ffrww"}}},
    {"PatternTilesFromTheCanvasOrigin",
     {{"########", "....o...", "........", "########"}},
     {{"wwwwwwww", "wwwwwwww", "wwwwwwww", "wwwwwwww"}},
     Fill::Pattern,
     {{"wwwwwwww", "pppppppp", "pppppppp", "wwwwwwww"}}},

    {"MarkerPixelInAnotherRegionTakesThePattern",
     {{"..#..", "o.#..", "..#.."}},
     {{"wwrww", "wwrwm", "wwrww"}},
     Fill::Pattern,
     {{"pprww", "pprwp", "pprww"}}},
    {"MarkerPixelsStopThePatternFloodButTakeIt",
     {{".....", "o....", "....."}},
     {{"wwmww", "wwmww", "wwmww"}},
     Fill::Pattern,
     {{"pppww", "pppww", "pppww"}}},
    {"PatternWithoutPixelsChangesNothing",
     {kSquare},
     {{"ggggggg", "grrrrrg", "grwwwrg", "grwwwrg", "grwwwrg", "grrrrrg", "ggggggg"}},
     Fill::EmptyPattern,
     {{"ggggggg", "grrrrrg", "grwwwrg", "grwwwrg", "grwwwrg", "grrrrrg", "ggggggg"}},
     {}},
    {"StartAtTheWidthFillsNothing",
     {kThreeByThree},
     {{"www", "www", "www"}},
     Fill::Blue,
     {{"www", "www", "www"}},
     {},
     FillPoint{3, 1}},
    {"StartAtTheHeightFillsNothing",
     {kThreeByThree},
     {{"www", "www", "www"}},
     Fill::Blue,
     {{"www", "www", "www"}},
     {},
     FillPoint{1, 3}},
    {"StartLeftOfTheCanvasFillsNothing",
     {kThreeByThree},
     {{"www", "www", "www"}},
     Fill::Blue,
     {{"www", "www", "www"}},
     {},
     FillPoint{-1, 0}},
    // Pops: the start (0 left), then its four neighbours leave 3, 5, 7, 9 and push 3 each; taking the
    // centre out again leaves 11 > 9 waiting.
    {"QueueGuardOnAnOpenThreeByThree",
     {kThreeByThree},
     {{"www", "www", "www"}},
     Fill::Blue,
     {{"www", "www", "www"}},
     {FillStatus::QueueGuard, 11}},
    {"QueueGuardComesBeforeTheMissingPattern",
     {kThreeByThree},
     {{"www", "www", "www"}},
     Fill::EmptyPattern,
     {{"www", "www", "www"}},
     {FillStatus::QueueGuard, 11}},
};

void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.name;
}

class HandMadeFill : public ::testing::TestWithParam<HandCase> {};

// The literal fill is judged against the drawing first and then serves as the reference for the
// faster one. If both checks fail, look at the literal result first.
TEST_P(HandMadeFill, LiteralGivesTheExpectedCanvasAndBucketFillTheSameBytes) {
    const HandCase& c = GetParam();
    std::optional<FillPoint> marked;
    const Texture line = LineImage(c.lines, marked);
    // An explicit start goes before the mark in the picture, and (0, 0) is the fallback when there
    // is neither.
    const FillPoint start = c.start.value_or(marked.value_or(FillPoint{}));
    const Texture pattern = c.fill == Fill::EmptyPattern ? Texture(0, 0) : SmallPattern();
    const bool usesPattern = c.fill == Fill::Pattern || c.fill == Fill::EmptyPattern;
    // The request holds a pointer to the pattern, so the pattern has to outlive both fills.
    const FillRequest request{c.fill == Fill::SoftGrey ? kSoftGrey : kBlue, usesPattern, &pattern};

    Texture literal = CanvasFrom(c.canvas);
    // Copied before the literal fill runs, so both fills begin with the same bytes and version.
    Texture fast = Copy(literal);
    // Room for the largest queue the guard allows: up to width times height entries still waiting
    // after a pop, plus the four neighbours pushed next.
    PointQueue queue(line.Width() * line.Height() + 4);
    EXPECT_EQ(LiteralFill(literal, line, start, request, queue), c.result);
    EXPECT_EQ(Compare(literal, c.expected, request.color, pattern), c.expected.rows);

    BucketFill fill;
    EXPECT_EQ(fill.Fill(fast, OpenMask(line), start, request), c.result);
    // std::equal with three iterators reads as far as the first range goes, so the sizes are
    // compared beforehand.
    EXPECT_EQ(fast.Bytes().size(), literal.Bytes().size());
    EXPECT_TRUE(std::equal(fast.Bytes().begin(), fast.Bytes().end(), literal.Bytes().begin()));
    // The version must advance alike in both, so a fill that changes nothing may not report a
    // change in one of them alone.
    EXPECT_EQ(fast.Version(), literal.Version());
}

INSTANTIATE_TEST_SUITE_P(Cases, HandMadeFill, ::testing::ValuesIn(kHandCases),
                         [](const auto& info) { return info.param.name; });

TEST(BucketFill, QueueGuardMessage) {
    EXPECT_EQ((FillResult{FillStatus::QueueGuard, 11}).Message(),
              "The algorithm is probably looping. Queue size: 11");
    EXPECT_EQ((FillResult{FillStatus::Filled, 0}).Message(), "");
}

// Fills both sides of a line separately. Columns count from the canvas and not from either start:
// column 4, the first one right of the line, takes pattern column 1.
TEST(BucketFill, SamePatternInTwoRegionsLinesUp) {
    std::optional<FillPoint> unused;
    const Texture line = LineImage({{"...#....", "...#....", "...#...."}}, unused);
    const Texture pattern = SmallPattern();
    Texture canvas = CanvasFrom({{"wwwwwwww", "wwwwwwww", "wwwwwwww"}});
    const OpenMask mask(line);
    BucketFill fill;
    const FillRequest request{kBlue, true, &pattern};
    fill.Fill(canvas, mask, {0, 0}, request);
    fill.Fill(canvas, mask, {7, 2}, request);
    const Picture expected{{"pppwpppp", "pppwpppp", "pppwpppp"}};
    EXPECT_EQ(Compare(canvas, expected, kBlue, pattern), expected.rows);
}

// The start lies inside both sizes, so the mismatch is the sole reason to refuse. The version
// still being 1 shows that the canvas was not even marked as changed.
TEST(BucketFill, LineImageOfAnotherSizeChangesNothing) {
    const Texture line(4, 3);
    Texture canvas(3, 3);
    PointQueue queue;
    EXPECT_EQ(LiteralFill(canvas, line, {1, 1}, {}, queue).status, FillStatus::Unchanged);
    BucketFill fill;
    EXPECT_EQ(fill.Fill(canvas, OpenMask(line), {1, 1}, {}).status, FillStatus::Unchanged);
    EXPECT_EQ(canvas.Version(), 1u);
}

// A colour and the pixel bytes that count as equal to it; no value means that no stored pixel
// does.
struct StoredCase {
    const char* name;
    Color color;
    std::optional<Rgba> stored;
};

// Equality allows a small error, measured as the sum of the squared channel differences. Two
// channels 4e-6 off give 2 x 1.6e-11 = 3.2e-11 and still match, while three that are 6e-6 off give
// 1.08e-10 and do not. The value 0.99 falls between 252/255, about 0.988, and 253/255, about
// 0.992, far outside that error.
TEST(BucketFill, StoredPixelEqualToAColour) {
    // The exact value of byte 40, so the offsets added below are the whole difference.
    const float k40 = 40 / 255.0f;
    const StoredCase cases[] = {
        {"white", {1, 1, 1, 1}, kWhiteBytes},
        {"marker", kFillMarker, kMarkerBytes},
        {"0.99 has no byte", kSoftGrey, std::nullopt},
        {"two channels 4e-6 off add up to 3.2e-11", {k40 + 4e-6f, k40 + 4e-6f, 0, 1}, Rgba{40, 40, 0, 255}},
        {"three channels 6e-6 off add up to 1.08e-10",
         {k40 + 6e-6f, k40 + 6e-6f, k40 + 6e-6f, 1},
         std::nullopt},
        {"just below 0", {-1e-6f, 0, 0, 1}, Rgba{0, 0, 0, 255}},
        {"above 1", {1.5f, 0, 0, 1}, std::nullopt},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<uint32_t> expected =
            c.stored ? std::optional(PackPixel(c.stored->r, c.stored->g, c.stored->b, c.stored->a))
                     : std::nullopt;
        EXPECT_EQ(StoredPixelEqualTo(c.color), expected);
    }
}

// Several fills go onto the same canvas, so later ones meet the colours and patterns left by
// earlier ones.
constexpr int kFillsPerScene = 3;

TEST(BucketFill, MatchesTheLiteralFillOnRandomPictures) {
    // The fixed seed repeats the same scenes on each run, so a reported scene and fill number can
    // be found again.
    RandomScenes random(20240611);
    // One object serves all scenes, so state left over from a picture of another size would show
    // up as a mismatch.
    BucketFill fill;
    int guards = 0;
    for (int scene = 0; scene < kScenes; ++scene) {
        const auto [W, H] = SceneSize(random, scene);
        const Texture line = random.Line(W, H);
        const OpenMask mask(line);
        Texture literal = random.Canvas(W, H);
        Texture fast = Copy(literal);
        // The guard keeps the queue within the room that the stage reserves once.
        PointQueue queue(static_cast<size_t>(W) * H + 4);
        for (int step = 0; step < kFillsPerScene; ++step) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " fill " + std::to_string(step));
            // Declared ahead of the request, which can point to it, and renewed for each fill.
            Texture pattern(0, 0);
            const FillRequest request = random.Request(pattern);
            const FillPoint start = random.Start(W, H);
            const FillResult expected = LiteralFill(literal, line, start, request, queue);
            // Asserted rather than expected: once the two canvases differ, each later fill would
            // start from different pictures and fail for that reason alone.
            ASSERT_EQ(fill.Fill(fast, mask, start, request), expected);
            ASSERT_TRUE(std::equal(fast.Bytes().begin(), fast.Bytes().end(), literal.Bytes().begin()));
            ASSERT_EQ(fast.Version(), literal.Version());
            // An unchanged capacity shows that the queue never had to grow past the room reserved
            // for it.
            ASSERT_EQ(queue.Capacity(), static_cast<size_t>(W) * H + 4);
            guards += expected.status == FillStatus::QueueGuard;
        }
    }
    // The comparison covers the guard's both outcomes.
    EXPECT_GT(guards, 10);
    // Fewer than half of the fills may end at the guard, so that most comparisons cover a fill
    // that ran to its end.
    EXPECT_LT(guards, kScenes * kFillsPerScene / 2);
}

}  // namespace
