#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
