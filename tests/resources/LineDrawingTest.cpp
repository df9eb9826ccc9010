// Reads every committed line drawing and checks what the colouring fill will rely on: the size and
// format, closed regions between the lines (4-connected pixels with alpha below 217), their sizes, widths
// and count, fully transparent insides and an empty margin.
#include <gtest/gtest.h>
#include <spng.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 80;
constexpr int kWidth = 720;
constexpr int kHeight = 864;
constexpr uint8_t kOpenAlpha = 217;  // the fill treats pixels below this as open
constexpr int kMargin = 40;
constexpr int kMinRegionPixels = 400;  // smaller regions are merged into the line by the generator
// So are regions nowhere 8 px wide: each region holds a disc of open pixels, those nearer than 4 px to its
// middle, whose half-width on each row from -3 to 3 is given here.
constexpr int kDiscHalfWidth[7] = {2, 3, 3, 3, 3, 3, 2};
constexpr int kMinRegions = 6;
constexpr int kMaxRegions = 25;
constexpr int kRichRegions = 10;  // nine drawings in ten have at least this many

std::filesystem::path DrawingPath(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "cc000_%02d.png", index);
    return std::filesystem::path(CZ_RESOURCES_DIR) / "Texture" / "Coloring" / name;
}

struct Drawing {
    spng_ihdr ihdr{};
    std::vector<uint8_t> alpha;  // one byte per pixel
};

std::optional<Drawing> Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    spng_ctx* ctx = spng_ctx_new(0);
    Drawing d;
    std::vector<uint8_t> rgba;
    size_t size = 0;
    bool ok = spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 && spng_get_ihdr(ctx, &d.ihdr) == 0 &&
              spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        rgba.resize(size);
        ok = spng_decode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_RGBA8, 0) == 0;
    }
    spng_ctx_free(ctx);
    if (!ok) return std::nullopt;
    d.alpha.resize(rgba.size() / 4);
    for (size_t i = 0; i < d.alpha.size(); ++i) d.alpha[i] = rgba[i * 4 + 3];
    return d;
}

// A horizontal run of open pixels in one row; runs that share a column in adjacent rows are one region.
struct Run {
    int y, x0, x1;  // x1 exclusive
    int parent;
};

int Root(std::vector<Run>& runs, int i) {
    while (runs[i].parent != i) i = runs[i].parent = runs[runs[i].parent].parent;
    return i;
}

struct Regions {
    std::vector<int> sizes;  // pixels of each region
    std::vector<int> pixel;  // region of each pixel, -1 on the line
    int background = -1;     // index of the region holding the top-left pixel
};

// Finds the 4-connected regions of pixels with alpha below kOpenAlpha.
Regions FindRegions(const std::vector<uint8_t>& alpha) {
    std::vector<Run> runs;
    size_t previousRow = 0;
    for (int y = 0; y < kHeight; ++y) {
        const size_t thisRow = runs.size();
        const uint8_t* row = &alpha[size_t(y) * kWidth];
        for (int x = 0; x < kWidth;) {
            if (row[x] >= kOpenAlpha) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < kWidth && row[x] < kOpenAlpha) ++x;
            const int self = static_cast<int>(runs.size());
            runs.push_back({y, x0, x, self});
            for (size_t j = previousRow; j < thisRow; ++j) {
                if (runs[j].x0 < x && x0 < runs[j].x1) runs[Root(runs, self)].parent = Root(runs, int(j));
            }
        }
        previousRow = thisRow;
    }
    Regions regions;
    regions.pixel.assign(size_t(kWidth) * kHeight, -1);
    std::vector<int> index(runs.size(), -1);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int root = Root(runs, int(i));
        if (index[root] < 0) {
            index[root] = static_cast<int>(regions.sizes.size());
            regions.sizes.push_back(0);
        }
        regions.sizes[index[root]] += runs[i].x1 - runs[i].x0;
        for (int x = runs[i].x0; x < runs[i].x1; ++x)
            regions.pixel[size_t(runs[i].y) * kWidth + x] = index[root];
        if (runs[i].y == 0 && runs[i].x0 == 0) regions.background = index[root];
    }
    return regions;
}

// For each region, whether it holds a whole disc of open pixels (see kDiscHalfWidth) somewhere.
std::vector<bool> WideRegions(const Regions& regions) {
    const size_t n = size_t(kWidth) * kHeight;
    std::vector<int> left(n, 0), right(n, 0);  // open pixels in a row up to and including this one
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + x;
            if (regions.pixel[i] >= 0) left[i] = x > 0 ? left[i - 1] + 1 : 1;
        }
        for (int x = kWidth - 1; x >= 0; --x) {
            const size_t i = size_t(y) * kWidth + x;
            if (regions.pixel[i] >= 0) right[i] = x < kWidth - 1 ? right[i + 1] + 1 : 1;
        }
    }
    std::vector<bool> wide(regions.sizes.size(), false);
    for (int y = 3; y < kHeight - 3; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int region = regions.pixel[size_t(y) * kWidth + x];
            if (region < 0 || wide[region]) continue;
            bool disc = true;
            for (int dy = -3; dy <= 3 && disc; ++dy) {
                const size_t i = size_t(y + dy) * kWidth + x;
                disc = left[i] > kDiscHalfWidth[dy + 3] && right[i] > kDiscHalfWidth[dy + 3];
            }
            if (disc) wide[region] = true;
        }
    }
    return wide;
}

bool TouchesLine(const std::vector<uint8_t>& alpha, int x, int y) {
    auto line = [&](int nx, int ny) {
        return nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight && alpha[ny * kWidth + nx] >= kOpenAlpha;
    };
    return line(x - 1, y) || line(x + 1, y) || line(x, y - 1) || line(x, y + 1);
}

int ColourableRegions(const Drawing& drawing) {
    return static_cast<int>(FindRegions(drawing.alpha).sizes.size()) - 1;  // less the background
}

class LineDrawingTest : public ::testing::TestWithParam<int> {};

TEST_P(LineDrawingTest, IsAClosedColouringPage) {
    const auto path = DrawingPath(GetParam());
    auto drawing = Load(path);
    ASSERT_TRUE(drawing) << path << " does not decode";
    EXPECT_EQ(drawing->ihdr.width, uint32_t{kWidth});
    EXPECT_EQ(drawing->ihdr.height, uint32_t{kHeight});
    EXPECT_EQ(drawing->ihdr.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    EXPECT_EQ(drawing->ihdr.bit_depth, 8);
    ASSERT_EQ(drawing->alpha.size(), size_t{kWidth} * kHeight);
    const auto& alpha = drawing->alpha;

    int insideMargin = 0, halfOpenInside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t a = alpha[y * kWidth + x];
            const bool margin = x < kMargin || y < kMargin || x >= kWidth - kMargin || y >= kHeight - kMargin;
            if (margin && a != 0) ++insideMargin;
            if (a != 0 && a < kOpenAlpha && !TouchesLine(alpha, x, y)) ++halfOpenInside;
        }
    }
    EXPECT_EQ(insideMargin, 0) << "pixels drawn within the margin";
    EXPECT_EQ(halfOpenInside, 0) << "partly transparent pixels away from any line";

    const Regions regions = FindRegions(alpha);
    ASSERT_GE(regions.background, 0) << "the corner is not open";
    const int colourable = static_cast<int>(regions.sizes.size()) - 1;
    EXPECT_GE(colourable, kMinRegions);
    EXPECT_LE(colourable, kMaxRegions);
    const std::vector<bool> wide = WideRegions(regions);
    for (int i = 0; i < static_cast<int>(regions.sizes.size()); ++i) {
        if (i != regions.background) {
            EXPECT_GE(regions.sizes[i], kMinRegionPixels) << "region " << i;
            EXPECT_TRUE(wide[i]) << "region " << i << " is nowhere 8 px wide";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllAnimals, LineDrawingTest, ::testing::Range(0, kCount));

TEST(LineDrawingSetTest, AllDrawnAndMostRichInRegions) {
    int rich = 0;
    for (int i = 0; i < kCount; ++i) {
        auto drawing = Load(DrawingPath(i));
        ASSERT_TRUE(drawing) << DrawingPath(i) << " is missing or does not decode";
        if (ColourableRegions(*drawing) >= kRichRegions) ++rich;
    }
    EXPECT_GE(rich * 10, kCount * 9) << rich << " drawings have " << kRichRegions << " or more regions";
}

}  // namespace
