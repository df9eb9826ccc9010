// The tour of every picture (scripts/tour.cz) run headless: each picture opened and its background filled,
// every screen drawn, the grid scrolled end to end. Whatever the caches keep or let go, the stage and every
// tile in view show the right drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/Base64.h"
#include "platform/render/Png.h"
#include "tests/support/ScenarioFixture.h"

namespace fs = std::filesystem;
using platform::Texture;

namespace {

constexpr int kPictures = 80;
constexpr int kCanvasW = 720, kCanvasH = 864;
// The canvas pixel the tour taps: in the margin of every page, so in its background.
constexpr float kTapX = 60.5f, kTapY = 60.5f;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

Rgb At(const Texture& t, int x, int yFromTop) {
    auto c = t.GetPixel(x, t.Height() - 1 - yFromTop);
    return {Texture::ToByte(c.r), Texture::ToByte(c.g), Texture::ToByte(c.b)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

class TourTest : public ScenarioFixture {
protected:
    // The window point showing the tapped canvas pixel of a picture drawn in `rect` (left, top, w, h).
    static std::pair<int, int> TapPoint(const nlohmann::json& rect) {
        float x = rect[0].get<float>() + kTapX / kCanvasW * rect[2].get<float>();
        float y = rect[1].get<float>() + (1 - kTapY / kCanvasH) * rect[3].get<float>();
        return {static_cast<int>(x), static_cast<int>(y)};
    }

    // Every tile in view in a grid screenshot shows the colour of its picture, or white before its visit.
    void ExpectTiles(const std::string& name, int visitedUpTo, const std::vector<Rgb>& colours,
                     int& checked) {
        SCOPED_TRACE(name);
        auto shot = platform::LoadPngFile(Path("out/tour/" + name + ".png"));
        auto state = ReadJson(Path("out/tour/" + name + ".json"));
        ASSERT_TRUE(shot);
        ASSERT_TRUE(state.contains("grid") && state.contains("tiles"));
        const auto& grid = state["grid"];
        for (const auto& tile : state["tiles"]) {
            int j = tile["picture"].get<int>();
            auto [x, y] = TapPoint(tile["rect"]);
            // Inside the grid's viewport and above the banner at the bottom of the window.
            if (y < grid[1].get<float>() + 2 || y > grid[1].get<float>() + grid[3].get<float>() - 2 ||
                y > shot->Height() - 110)
                continue;
            Rgb seen = At(*shot, x, y);
            if (j <= visitedUpTo) {
                EXPECT_TRUE(Near(seen, colours[j], 4))
                    << "tile " << j << " at (" << x << ", " << y << ") shows " << seen.r << "," << seen.g
                    << "," << seen.b << ", its drawing " << colours[j].r << "," << colours[j].g << ","
                    << colours[j].b;
            } else {
                // Not visited yet: the white page, perhaps under a locked picture's pale veil.
                EXPECT_TRUE(seen.r >= 235 && seen.g >= 235 && seen.b >= 230)
                    << "tile " << j << " shows " << seen.r << "," << seen.g << "," << seen.b
                    << " before its visit";
            }
            ++checked;
        }
    }
};

TEST_F(TourTest, EveryPictureShowsItsOwnDrawingOnTheStageAndOnItsTile) {
    RunResult run = RunFile(fs::path(CZ_RESOURCES_DIR).parent_path() / "scripts" / "tour.cz");
    ASSERT_EQ(run.status, 0) << run.output;

    // What each picture was given, from the store.
    std::vector<Rgb> colours(kPictures);
    std::set<Rgb> distinct;
    for (int i = 0; i < kPictures; ++i) {
        auto stored = Stored("COLORING_" + std::to_string(i));
        ASSERT_TRUE(stored) << i;
        auto bytes = platform::Base64Decode(stored->text);
        ASSERT_TRUE(bytes) << i;
        auto drawing = platform::DecodePng(*bytes);
        ASSERT_TRUE(drawing) << i;
        colours[i] = At(*drawing, static_cast<int>(kTapX), kCanvasH - 1 - static_cast<int>(kTapY));
        distinct.insert(colours[i]);
    }
    EXPECT_GE(distinct.size(), 8u) << "the tour gives neighbouring pictures different colours";

    int checked = 0;
    for (int i = 0; i < kPictures; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d", i);
        auto shot = platform::LoadPngFile(Path(std::string("out/tour/stage-") + name + ".png"));
        auto state = ReadJson(Path(std::string("out/tour/stage-") + name + ".json"));
        ASSERT_TRUE(shot) << i;
        ASSERT_TRUE(state.contains("canvas")) << i;
        auto [x, y] = TapPoint(state["canvas"]);
        Rgb seen = At(*shot, x, y);
        EXPECT_TRUE(Near(seen, colours[i], 1))
            << "the stage of picture " << i << " shows " << seen.r << "," << seen.g << "," << seen.b;
        ExpectTiles(std::string("lobby-") + name, i, colours, checked);
    }
    for (const char* way : {"down", "up"})
        for (int k = 0;; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "%s-%02d", way, k);
            if (!fs::exists(Path(std::string("out/tour/") + name + ".png"))) break;
            ExpectTiles(name, kPictures, colours, checked);
        }
    // Every grid screenshot had tiles to look at: six or so each, 80 after visits and 46 while scrolling.
    EXPECT_GT(checked, 400);
}

}  // namespace
