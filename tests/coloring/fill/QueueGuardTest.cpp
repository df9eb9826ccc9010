#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "coloring/fill/FillLiteral.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/fill/PointQueue.h"
#include "coloring/fill/QueueGuard.h"
#include "coloring/fill/SpanFlood.h"
#include "platform/render/Texture.h"
#include "tests/coloring/fill/FillFixtures.h"

namespace {

using namespace filltest;
using platform::Texture;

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

bool InRegion(const SpanFlood& region, int x, int y) {
    return (region.RegionRow(y)[x >> 6] >> (x & 63)) & 1;
}

// Flood distances by a plain breadth-first search over the region, -1 outside it, and the pixels in the
// order it reached them.
struct Distances {
    std::vector<int> at;
    std::vector<FillPoint> order;
};

Distances Search(const SpanFlood& region, FillPoint start) {
    const int W = region.Width();
    Distances d{std::vector<int>(static_cast<size_t>(W) * region.Height(), -1), {start}};
    d.at[start.x + start.y * W] = 0;
    for (size_t head = 0; head < d.order.size(); ++head) {
        const FillPoint p = d.order[head];
        for (const FillPoint n : {FillPoint{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}}) {
            if (n.x < 0 || n.y < 0 || n.x >= W || n.y >= region.Height() || !InRegion(region, n.x, n.y))
                continue;
            if (d.at[n.x + n.y * W] >= 0) continue;
            d.at[n.x + n.y * W] = d.at[p.x + p.y * W] + 1;
            d.order.push_back(n);
        }
    }
    return d;
}

// True when every region pixel lies at its x plus y distance from the start.
bool DistancesAreStraight(const SpanFlood& region, FillPoint start) {
    const Distances d = Search(region, start);
    for (const FillPoint p : d.order) {
        if (d.at[p.x + p.y * region.Width()] != std::abs(p.x - start.x) + std::abs(p.y - start.y))
            return false;
    }
    return true;
}

// For each row, the most of its region pixels at two consecutive distances.
std::vector<int> MostPerRow(const SpanFlood& region, FillPoint start) {
    const Distances d = Search(region, start);
    std::vector<std::map<int, int>> levels(region.Height());
    for (const FillPoint p : d.order) ++levels[p.y][d.at[p.x + p.y * region.Width()]];
    std::vector<int> most(region.Height(), 0);
    for (int y = 0; y < region.Height(); ++y) {
        for (const auto& [level, count] : levels[y]) {
            const auto next = levels[y].find(level + 1);
            most[y] = std::max(most[y], count + (next != levels[y].end() ? next->second : 0));
        }
    }
    return most;
}

// The first row with more region pixels at two consecutive distances than `perRow` allows it, or -1.
int RowOverItsBound(const SpanFlood& region, FillPoint start, std::span<const int32_t> perRow) {
    const std::vector<int> most = MostPerRow(region, start);
    for (int y = 0; y < region.Height(); ++y) {
        if (most[y] > perRow[y]) return y;
    }
    return -1;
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
        ASSERT_LE(replay, 4 * guard.TwoLevelPixels(flood) - 1);
        ASSERT_EQ(RowOverItsBound(flood, start, guard.TwoLevelPixelsPerRow()), -1);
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

// A canvas of closed boxes: many corners, where flood fronts turn into columns and meet again.
Texture Boxes(RandomScenes& random, int W, int H) {
    Texture line(W, H);
    for (int n = random.Int(1, 40); n > 0; --n) {
        const int x0 = random.Int(0, W - 1), y0 = random.Int(0, H - 1);
        const int x1 = std::min(W - 1, x0 + random.Int(0, 12)), y1 = std::min(H - 1, y0 + random.Int(0, 12));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) SetPixelBytes(line, x, y, {0, 0, 0, 255});
        }
    }
    return line;
}

TEST(QueueGuard, SpanBoundHoldsAmongBoxes) {
    RandomScenes random(99);
    SpanFlood flood;
    QueueGuard guard;
    int belowTheSize = 0;
    for (int scene = 0; scene < 60; ++scene) {
        const int W = random.Int(40, 150), H = random.Int(40, 150);
        const Texture line = Boxes(random, W, H);
        const OpenMask mask(line);
        Texture canvas(W, H);
        const FillPoint start{random.Int(0, W - 1), random.Int(0, H - 1)};
        SCOPED_TRACE("scene " + std::to_string(scene));
        flood.Run(canvas.Bytes(), mask, std::nullopt, start);
        const int64_t bound = guard.TwoLevelPixels(flood);
        ASSERT_EQ(RowOverItsBound(flood, start, guard.TwoLevelPixelsPerRow()), -1);
        belowTheSize += bound < flood.Count();
    }
    // Mostly below the region's size, which any bound could give.
    EXPECT_GT(belowTheSize, 40);
}

// Fills of a background around closed shapes, too large for the push count and reaching pixels behind the
// shapes by turning, which the span bound settles without a replay.
struct AroundCase {
    const char* name;
    int across;
    int rows;
    int side;
};

TEST(QueueGuard, SpanBoundSettlesBackgroundsAroundShapes) {
    const AroundCase cases[] = {
        {"one box", 1, 1, 60}, {"a row of boxes", 5, 1, 20}, {"a grid of boxes", 5, 5, 8}};
    const int W = 200, H = 160;
    for (const AroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Texture line(W, H);
        for (int b = 0; b < c.across * c.rows; ++b) {
            const int x0 = 30 + (b % c.across) * (140 / c.across), y0 = 40 + (b / c.across) * (80 / c.rows);
            for (int y = y0; y < y0 + c.side; ++y) {
                for (int x = x0; x < x0 + c.side; ++x) SetPixelBytes(line, x, y, {0, 0, 0, 255});
            }
        }
        const OpenMask mask(line);
        Texture canvas(W, H);
        const FillPoint start{5, 44};
        SpanFlood flood;
        QueueGuard guard;
        flood.Run(canvas.Bytes(), mask, std::nullopt, start);
        const int64_t limit = static_cast<int64_t>(W) * H;
        ASSERT_GT(QueueGuard::PushCount(flood, mask), limit);
        ASSERT_FALSE(QueueGuard::MonotoneFromStart(flood, start));
        EXPECT_LE(4 * guard.TwoLevelPixels(flood) - 1, limit);
        EXPECT_EQ(RowOverItsBound(flood, start, guard.TwoLevelPixelsPerRow()), -1);
    }
}

// One-pixel corridors, top row first. The top row is reached at its ends from the bottom corridor, and
// sooner at its middle through a detour whose last bend is a corner: one valley between two peaks, and at
// distances 16 and 17 eight pixels, as many as the bound allows.
const char* const kTightRows[] = {
    ".....................",  //
    ".#########.#########.",  //
    ".#########.....#####.",  //
    ".#############.#####.",  //
    ".#########.....#####.",  //
    ".#########.#########.",  //
    "..........o..........",
};

// The drawing as is, mirrored or upside down, and moved right so that its corner and the valley's column
// lie in two words of a row either way round; the canvas is closed outside it.
struct TightCase {
    bool mirrored;
    bool flipped;
    int left;
};

TEST(QueueGuard, SpanBoundIsReachedWithAValley) {
    const TightCase cases[] = {{false, false, 0}, {true, false, 0},   {false, true, 0},
                               {true, true, 0},   {false, false, 53}, {true, true, 54}};
    const int w = 21, H = 7, W = 75;
    for (const TightCase& c : cases) {
        SCOPED_TRACE(std::string(c.mirrored ? "mirrored" : "as drawn") + (c.flipped ? ", upside down" : "") +
                     " from x " + std::to_string(c.left));
        Texture line(W, H);
        FillPoint start;
        for (int row = 0; row < H; ++row) {
            for (int x = 0; x < W; ++x) {
                const int at = c.mirrored ? c.left + w - 1 - x : x - c.left;
                const char cell = at >= 0 && at < w ? kTightRows[row][at] : '#';
                const FillPoint p{x, c.flipped ? row : H - 1 - row};
                if (cell == '#') SetPixelBytes(line, p.x, p.y, {0, 0, 0, 255});
                if (cell == 'o') start = p;
            }
        }
        const OpenMask mask(line);
        Texture canvas(W, H);
        SpanFlood flood;
        QueueGuard guard;
        flood.Run(canvas.Bytes(), mask, std::nullopt, start);
        guard.TwoLevelPixels(flood);
        const int top = c.flipped ? 0 : H - 1;
        EXPECT_EQ(MostPerRow(flood, start)[top], 8);
        EXPECT_EQ(guard.TwoLevelPixelsPerRow()[top], 8);
        EXPECT_EQ(RowOverItsBound(flood, start, guard.TwoLevelPixelsPerRow()), -1);
    }
}

}  // namespace
