#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "coloring/fill/BucketFill.h"
#include "coloring/fill/FillLiteral.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/fill/PointQueue.h"
#include "coloring/fill/QueueGuard.h"
#include "coloring/fill/SpanFlood.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"
#include "tests/coloring/fill/FillFixtures.h"

#if defined(__SANITIZE_ADDRESS__)
#define CZ_PAGE_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CZ_PAGE_TEST_SANITIZED 1
#endif
#endif

namespace {

using namespace filltest;
using platform::Texture;

constexpr int kPages = 80;
constexpr int kGroups = 4;
constexpr int kTapsPerPage = 3;
// The step-by-step fill takes a good part of a second per tap under sanitizers, so there each page gets
// one of its taps, in turn.
#ifdef CZ_PAGE_TEST_SANITIZED
constexpr bool kEveryTap = false;
#else
constexpr bool kEveryTap = true;
#endif

std::shared_ptr<Texture> LoadPage(int page) {
    char name[32];
    std::snprintf(name, sizeof name, "cc000_%02d.png", page);
    return platform::LoadPngFile(std::string(CZ_RESOURCES_DIR) + "/Texture/Coloring/" + name);
}

class PageFill : public ::testing::TestWithParam<int> {};

// On the shipped line drawings, seeded taps of random requests one after another on one canvas (one tap
// per page under sanitizers), the first in a corner, where the background usually lies: the stage's fill
// leaves the same bytes and outcome as the step-by-step one, and the guard's span bound is never below the
// queue that the latter really held.
TEST_P(PageFill, MatchesTheLiteralFill) {
    const int group = GetParam();
    RandomScenes random(5150 + group);
    // Every page has the canvas's size; the canvases are made once, since that is slow under sanitizers.
    Texture literal(720, 864);
    Texture fast(720, 864);
    BucketFill fill;
    SpanFlood flood;
    QueueGuard guard;
    PointQueue queue(static_cast<size_t>(literal.Width()) * literal.Height() + 4);
    int taps = 0;
    int filled = 0;
    int64_t largest = 0;
    for (int page = group; page < kPages; page += kGroups) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::shared_ptr<Texture> line = LoadPage(page);
        ASSERT_NE(line, nullptr);
        const int W = line->Width();
        const int H = line->Height();
        ASSERT_TRUE(W == literal.Width() && H == literal.Height());
        const OpenMask mask(*line);
        literal.Fill(platform::Color::White());
        fast.Fill(platform::Color::White());
        for (int tap = 0; tap < kTapsPerPage; ++tap) {
            Texture pattern(0, 0);
            const FillRequest request = random.Request(pattern);
            const FillPoint start =
                tap == 0 ? FillPoint{1, 1} : FillPoint{random.Int(0, W - 1), random.Int(0, H - 1)};
            if (!kEveryTap && tap != page / kGroups % kTapsPerPage) continue;
            SCOPED_TRACE("tap " + std::to_string(tap));
            flood.Run(literal.Bytes(), mask, StoredPixelEqualTo(FillColor(request)), start);
            const int64_t bound = 4 * guard.TwoLevelPixels(flood) - 1;

            const FillResult expected = LiteralFill(literal, *line, start, request, queue);
            ASSERT_EQ(fill.Fill(fast, mask, start, request), expected);
            ASSERT_EQ(std::memcmp(fast.Bytes().data(), literal.Bytes().data(), fast.Bytes().size()), 0);
            ASSERT_EQ(fast.Version(), literal.Version());
            // The guard looks just after a point is taken out, when the queue holds one less than its most.
            // A start that already holds the fill colour paints nothing and leaves the queue empty.
            if (flood.Count() > 0) {
                ASSERT_LE(static_cast<int64_t>(queue.HighWater()) - 1, bound);
            }
            ++taps;
            filled += expected.status == FillStatus::Filled;
            largest = std::max(largest, flood.Count());
        }
    }
    // Most taps fill, and some fill a background of over half the page.
    EXPECT_GT(filled, taps / 2);
    EXPECT_GT(largest, literal.Width() * literal.Height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFill, ::testing::Range(0, kGroups));

}  // namespace
