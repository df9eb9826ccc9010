#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "coloring/stage/BucketFill.h"
#include "coloring/stage/FillLiteral.h"
#include "coloring/stage/OpenMask.h"
#include "coloring/stage/PointQueue.h"
#include "coloring/stage/QueueGuard.h"
#include "coloring/stage/SpanFlood.h"
#include "platform/render/Texture.h"

void PrintTo(const FillResult& result, std::ostream* os) {
    static const char* const kNames[] = {"Filled", "Unchanged", "QueueGuard"};
    *os << kNames[static_cast<int>(result.status)] << " " << result.queueSize;
}

namespace {

using platform::Color;
using platform::Texture;

// Byte colours of the canvas pictures below.
struct Rgba {
    uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
constexpr Rgba kWhiteBytes{255, 255, 255, 255};
constexpr Rgba kRedBytes{200, 40, 40, 255};
constexpr Rgba kBlueBytes{40, 150, 255, 255};
constexpr Rgba kGreyBytes{252, 252, 252, 255};
constexpr Rgba kMarkerBytes{255, 0, 255, 0};

// A colour that is exactly a byte colour, and one that no byte colour equals but that is stored as grey.
constexpr Color kBlue{40 / 255.0f, 150 / 255.0f, 255 / 255.0f, 1};
constexpr Color kSoftGrey{0.99f, 0.99f, 0.99f, 1};

Rgba PixelAt(const Texture& t, int x, int y) {
    const uint8_t* p = t.Bytes().data() + (x + static_cast<size_t>(y) * t.Width()) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void SetPixelBytes(Texture& t, int x, int y, Rgba c) {
    uint8_t* p = t.Bytes().data() + (x + static_cast<size_t>(y) * t.Width()) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Texture Copy(const Texture& t) {
    Texture copy(0, 0);
    copy.CopyFrom(t);
    return copy;
}

// A 3 x 2 pattern whose six pixels all differ.
Texture SmallPattern() {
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
    std::vector<std::string> rows;
    int Width() const { return static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    char At(int x, int y) const { return rows[Height() - 1 - y][x]; }
};

Texture LineImage(const Picture& picture, std::optional<FillPoint>& start) {
    Texture line(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const char c = picture.At(x, y);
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
            return Rgba{Texture::ToByte(fill.r), Texture::ToByte(fill.g), Texture::ToByte(fill.b),
                        Texture::ToByte(fill.a)};
        case 'p':
            return PixelAt(pattern, x % pattern.Width(), y % pattern.Height());
        default:
            return std::nullopt;
    }
}

Texture CanvasFrom(const Picture& picture) {
    Texture canvas(picture.Width(), picture.Height());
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
    std::vector<std::string> rows = expected.rows;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            if (CodeBytes(expected.At(x, y), x, y, fill, pattern) != PixelAt(canvas, x, y))
                rows[expected.Height() - 1 - y][x] = '?';
        }
    }
    return rows;
}

enum class Fill { Blue, SoftGrey, Pattern, EmptyPattern };

struct HandCase {
    std::string name;
    Picture lines;
    Picture canvas;
    Fill fill;
    Picture expected;
    FillResult result = {FillStatus::Filled, 0};
    std::optional<FillPoint> start = {};
};

const std::vector<std::string> kSquare = {".......", ".#####.", ".#...#.", ".#.o.#.",
                                          ".#...#.", ".#####.", "......."};
const std::vector<std::string> kThreeByThree = {"...", ".o.", "..."};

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

TEST_P(HandMadeFill, LiteralGivesTheExpectedCanvasAndBucketFillTheSameBytes) {
    const HandCase& c = GetParam();
    std::optional<FillPoint> marked;
    const Texture line = LineImage(c.lines, marked);
    const FillPoint start = c.start.value_or(marked.value_or(FillPoint{}));
    const Texture pattern = c.fill == Fill::EmptyPattern ? Texture(0, 0) : SmallPattern();
    const bool usesPattern = c.fill == Fill::Pattern || c.fill == Fill::EmptyPattern;
    const FillRequest request{c.fill == Fill::SoftGrey ? kSoftGrey : kBlue, usesPattern, &pattern};

    Texture literal = CanvasFrom(c.canvas);
    Texture fast = Copy(literal);
    PointQueue queue(line.Width() * line.Height() + 4);
    EXPECT_EQ(LiteralFill(literal, line, start, request, queue), c.result);
    EXPECT_EQ(Compare(literal, c.expected, request.color, pattern), c.expected.rows);

    BucketFill fill;
    EXPECT_EQ(fill.Fill(fast, OpenMask(line), start, request), c.result);
    EXPECT_EQ(fast.Bytes().size(), literal.Bytes().size());
    EXPECT_TRUE(std::equal(fast.Bytes().begin(), fast.Bytes().end(), literal.Bytes().begin()));
    EXPECT_EQ(fast.Version(), literal.Version());
}

INSTANTIATE_TEST_SUITE_P(Cases, HandMadeFill, ::testing::ValuesIn(kHandCases),
                         [](const auto& info) { return info.param.name; });

TEST(BucketFill, QueueGuardMessage) {
    EXPECT_EQ((FillResult{FillStatus::QueueGuard, 11}).Message(),
              "The algorithm is probably looping. Queue size: 11");
    EXPECT_EQ((FillResult{FillStatus::Filled, 0}).Message(), "");
}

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

TEST(BucketFill, LineImageOfAnotherSizeChangesNothing) {
    const Texture line(4, 3);
    Texture canvas(3, 3);
    PointQueue queue;
    EXPECT_EQ(LiteralFill(canvas, line, {1, 1}, {}, queue).status, FillStatus::Unchanged);
    BucketFill fill;
    EXPECT_EQ(fill.Fill(canvas, OpenMask(line), {1, 1}, {}).status, FillStatus::Unchanged);
    EXPECT_EQ(canvas.Version(), 1u);
}

struct StoredCase {
    const char* name;
    Color color;
    std::optional<Rgba> stored;
};

TEST(BucketFill, StoredPixelEqualToAColour) {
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

TEST(PointQueue, KeepsOrderAcrossTheRingEdgeAndWhileGrowing) {
    PointQueue queue(3);
    queue.Push({1, 0});
    queue.Push({2, 0});
    EXPECT_EQ(queue.Pop(), FillPoint(1, 0));
    queue.Push({3, 0});
    queue.Push({4, 0});
    queue.Push({5, 0});
    EXPECT_EQ(queue.HighWater(), 4u);
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(queue.Pop(), FillPoint(x, 0));
    EXPECT_TRUE(queue.Empty());
}

// Random pictures: strokes of line pixels with alphas around the threshold, canvases with patches of
// colours that fills can meet (the fill colour's bytes, the marker), and fill requests of every kind.
class RandomScenes {
public:
    explicit RandomScenes(uint32_t seed) : m_random(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    Texture Line(int W, int H) {
        Texture line(W, H);
        const int strokes = W * H < 100 ? Int(0, 3) / 2 : Int(0, 7);
        for (int s = 0; s < strokes; ++s) Stroke(line, Alpha());
        for (int n = Int(0, W * H / 16); n > 0; --n)
            SetPixelBytes(line, Int(0, W - 1), Int(0, H - 1), {0, 0, 0, uint8_t(Int(214, 219))});
        return line;
    }

    Texture Canvas(int W, int H) {
        Texture canvas(W, H);
        canvas.Fill(Color::White());
        for (int n = Int(0, 5); n > 0; --n) {
            const Rgba c = CanvasColour();
            const int x0 = Int(0, W - 1), y0 = Int(0, H - 1), x1 = Int(x0, W - 1), y1 = Int(y0, H - 1);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) SetPixelBytes(canvas, x, y, c);
            }
        }
        return canvas;
    }

    FillPoint Start(int W, int H) {
        if (Int(0, 19) == 0) return Int(0, 1) ? FillPoint{Int(-1, W), H} : FillPoint{W, Int(-1, H)};
        return {Int(0, W - 1), Int(0, H - 1)};
    }

    // Fills `pattern` when the request needs one.
    FillRequest Request(Texture& pattern) {
        switch (Int(0, 9)) {
            case 0:
            case 1:
            case 2:
                return {ByteColour(), false, nullptr};
            case 3:
            case 4:
                return {{Float(), Float(), Float(), Int(0, 1) ? 1.0f : Float()}, false, nullptr};
            case 5:
            case 6:
                return {NearByteColour(), false, nullptr};
            case 7:
            case 8:
                pattern = RandomPattern();
                return {kBlue, true, &pattern};
            default:
                pattern = Texture(0, 0);
                return {kBlue, true, &pattern};
        }
    }

private:
    uint8_t Alpha() {
        const uint8_t alphas[] = {255, 255, 255, 217, 216, 120};
        return alphas[Int(0, 5)];
    }

    void Stroke(Texture& line, uint8_t alpha) {
        const int W = line.Width(), H = line.Height();
        const int x0 = Int(0, W - 1), y0 = Int(0, H - 1);
        const int kind = Int(0, 3);
        const int length = Int(1, std::max(W, H));
        for (int t = 0; t < length; ++t) {
            const int x = kind == 1 ? x0 : x0 + (kind == 3 ? -t : t);
            const int y = kind == 0 ? y0 : y0 + t;
            if (x >= 0 && x < W && y < H) SetPixelBytes(line, x, y, {0, 0, 0, alpha});
        }
        if (Int(0, 3) == 0) Stroke(line, alpha);  // a second stroke from a new place, often closing a region
    }

    Rgba CanvasColour() {
        const Rgba colours[] = {
            kWhiteBytes,  kRedBytes,
            kBlueBytes,   kGreyBytes,
            kMarkerBytes, {uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), 255}};
        return colours[Int(0, 5)];
    }

    Color ByteColour() {
        const Color colours[] = {
            kBlue, Color::White(), {200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}, kFillMarker};
        return colours[Int(0, 3)];
    }

    float Float() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random); }

    // A byte colour with some channels moved by a few millionths, around the equality threshold.
    Color NearByteColour() {
        Color c = ByteColour();
        float* channels[] = {&c.r, &c.g, &c.b, &c.a};
        for (float* channel : channels) {
            if (Int(0, 1)) *channel += std::uniform_real_distribution<float>(-8e-6f, 8e-6f)(m_random);
        }
        return c;
    }

    Texture RandomPattern() {
        Texture pattern(Int(1, 4), Int(1, 4));
        for (int j = 0; j < pattern.Height(); ++j) {
            for (int i = 0; i < pattern.Width(); ++i) SetPixelBytes(pattern, i, j, CanvasColour());
        }
        return pattern;
    }

    std::mt19937 m_random;
};

// Sizes: many small canvases, where the queue guard fires, and rows that span several 64-pixel words.
std::pair<int, int> SceneSize(RandomScenes& random, int scene) {
    switch (scene % 3) {
        case 0:
            return {random.Int(1, 9), random.Int(1, 9)};
        case 1:
            return {random.Int(13, 64), random.Int(13, 64)};
        default:
            return {random.Int(60, 140), random.Int(1, 24)};
    }
}

constexpr int kScenes = 300;
constexpr int kFillsPerScene = 3;

TEST(BucketFill, MatchesTheLiteralFillOnRandomPictures) {
    RandomScenes random(20240611);
    BucketFill fill;
    PointQueue queue;
    int guards = 0;
    for (int scene = 0; scene < kScenes; ++scene) {
        const auto [W, H] = SceneSize(random, scene);
        const Texture line = random.Line(W, H);
        const OpenMask mask(line);
        Texture literal = random.Canvas(W, H);
        Texture fast = Copy(literal);
        for (int step = 0; step < kFillsPerScene; ++step) {
            SCOPED_TRACE("scene " + std::to_string(scene) + " fill " + std::to_string(step));
            Texture pattern(0, 0);
            const FillRequest request = random.Request(pattern);
            const FillPoint start = random.Start(W, H);
            const FillResult expected = LiteralFill(literal, line, start, request, queue);
            ASSERT_EQ(fill.Fill(fast, mask, start, request), expected);
            ASSERT_TRUE(std::equal(fast.Bytes().begin(), fast.Bytes().end(), literal.Bytes().begin()));
            ASSERT_EQ(fast.Version(), literal.Version());
            guards += expected.status == FillStatus::QueueGuard;
        }
    }
    // The comparison covers the guard's both outcomes.
    EXPECT_GT(guards, 10);
    EXPECT_LT(guards, kScenes * kFillsPerScene / 2);
}

bool InRegion(const SpanFlood& region, int x, int y) {
    return (region.RegionRow(y)[x >> 6] >> (x & 63)) & 1;
}

// True when a plain breadth-first search over the region finds every pixel at its x plus y distance.
bool DistancesAreStraight(const SpanFlood& region, FillPoint start) {
    const int W = region.Width();
    std::vector<int> distance(static_cast<size_t>(W) * region.Height(), -1);
    std::vector<FillPoint> order{start};
    distance[start.x + start.y * W] = 0;
    for (size_t head = 0; head < order.size(); ++head) {
        const FillPoint p = order[head];
        for (const FillPoint n : {FillPoint{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}}) {
            if (n.x < 0 || n.y < 0 || n.x >= W || n.y >= region.Height() || !InRegion(region, n.x, n.y))
                continue;
            if (distance[n.x + n.y * W] >= 0) continue;
            distance[n.x + n.y * W] = distance[p.x + p.y * W] + 1;
            order.push_back(n);
        }
    }
    for (const FillPoint p : order) {
        if (distance[p.x + p.y * W] != std::abs(p.x - start.x) + std::abs(p.y - start.y)) return false;
    }
    return true;
}

int64_t OpenNeighboursOfRegion(const SpanFlood& region, const OpenMask& mask) {
    int64_t count = 0;
    for (int y = 0; y < region.Height(); ++y) {
        for (int x = 0; x < region.Width(); ++x) {
            if (!InRegion(region, x, y)) continue;
            for (const FillPoint n : {FillPoint{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                count += n.x >= 0 && n.y >= 0 && n.x < region.Width() && n.y < region.Height() &&
                         mask.IsOpen(n.x, n.y);
            }
        }
    }
    return count;
}

TEST(QueueGuard, ReplayAndBoundsAgreeWithTheLiteralQueue) {
    RandomScenes random(7);
    SpanFlood flood;
    QueueGuard guard;
    PointQueue queue;
    int monotone = 0;
    for (int scene = 0; scene < kScenes; ++scene) {
        const auto [W, H] = SceneSize(random, scene);
        const Texture line = random.Line(W, H);
        const OpenMask mask(line);
        Texture canvas = random.Canvas(W, H);
        Texture pattern(0, 0);
        const FillRequest request = random.Request(pattern);
        const FillPoint start{random.Int(0, W - 1), random.Int(0, H - 1)};
        SCOPED_TRACE("scene " + std::to_string(scene));

        flood.Run(canvas.Bytes(), mask, StoredPixelEqualTo(FillColor(request)), start);
        const int64_t limit = static_cast<int64_t>(W) * H;
        const int64_t replay = guard.ExactPeak(flood, mask, start, limit);
        LiteralFill(canvas, line, start, request, queue);
        // The queue is fullest just before a point is taken out, and the guard looks just after.
        ASSERT_EQ(replay, static_cast<int64_t>(queue.HighWater()) - 1);
        if (flood.Count() == 0) continue;
        ASSERT_EQ(QueueGuard::PushCount(flood, mask), OpenNeighboursOfRegion(flood, mask));
        const bool straight = DistancesAreStraight(flood, start);
        ASSERT_EQ(QueueGuard::MonotoneFromStart(flood, start), straight);
        if (straight) {
            EXPECT_LT(replay, 16 * std::min(W, H));
        }
        monotone += straight;
    }
    EXPECT_GT(monotone, kScenes / 10);
    EXPECT_LT(monotone, kScenes * 9 / 10);
}

}  // namespace
