// Runs the real program headless on scripts of quick taps around a screen change, and looks at which screen
// it ends on and at the drawing it stored: a screen that is leaving takes no input, and a screen just shown
// takes no tap meant for the one before.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/os/Base64.h"
#include "platform/render/Png.h"
#include "tests/support/ScenarioFixture.h"

namespace {

// Window points of the grid at its top: the middle of tiles 0 and 1, the gap between them (over the middle
// of the stage's canvas, where the butterfly's body is), and the home button.
constexpr const char* kTile0 = "180 436";
constexpr const char* kTile1 = "540 436";
constexpr const char* kGap = "360 436";
constexpr const char* kHome = "75 70";

// Into picture 0 once with the red crayon, so the next visits colour in red, and back to the grid.
const char* const kRedCrayon = R"(wait 1
button CC_EnterLobby
wait 1
button CC_EnterStage 0
wait 1
button CC_SelectColor 1
wait 0.5
button CC_EnterLobby
wait 1
expect-screen CrayonColoringLobby
)";

std::string Fill(std::string script, const char* name, const char* value) {
    for (size_t at; (at = script.find(name)) != std::string::npos;)
        script.replace(at, std::string(name).size(), value);
    return script;
}

class ScreenInputScenarioTest : public ScenarioFixture {
protected:
    // Picture 0's stored drawing, decoded.
    std::shared_ptr<platform::Texture> StoredDrawing0() {
        auto entry = Stored("COLORING_0");
        if (!entry) return nullptr;
        auto bytes = platform::Base64Decode(entry->text);
        return bytes ? platform::DecodePng(*bytes) : nullptr;
    }
    nlohmann::json State(const std::string& name) {
        std::ifstream in(Path(name));
        return nlohmann::json::parse(in, nullptr, false);
    }
};

bool IsWhite(const platform::Texture& drawing, int x, int y) {
    return drawing.GetPixel(x, y) == platform::Color{1, 1, 1, 1};
}

// Back from picture 0, then, while the stage fades out above the grid for 0.4 s, taps on the grid: one at
// 0.2 s between two tiles (over the butterfly's body on the hidden stage), one at 0.3 s on tile 1, which
// opens picture 1.
TEST_F(ScreenInputScenarioTest, TapsOnTheGrid03SecondsAfterLeavingTheStageAreTheGrids) {
    RunResult run = RunScript(Fill(Fill(std::string(kRedCrayon) + R"(button CC_EnterStage 0
wait 1
expect-screen CrayonColoringStage
button CC_EnterLobby
wait 0.15
tap GAP
wait 0.1
tap TILE1
wait 1
expect-screen CrayonColoringStage
state OUT/picture1.json
button CC_EnterLobby
wait 1
button CC_EnterStage 0
wait 1
button CC_EnterLobby
wait 1
)",
                                        "GAP", kGap),
                                   "TILE1", kTile1));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(State("picture1.json")["m_nCurStageIdx"], 1);
    auto drawing = StoredDrawing0();
    ASSERT_NE(drawing, nullptr);
    // The body, at the middle of the canvas, under the tap between the tiles.
    EXPECT_TRUE(IsWhite(*drawing, 360, 432));
    EXPECT_TRUE(IsWhite(*drawing, 540, 432)) << "nor the tap on tile 1";
}

// A slow double tap on tile 0 (0.4 s apart): the second tap lands on the stage the first one opened.
TEST_F(ScreenInputScenarioTest, SlowDoubleTapOnATileDoesNotColourThePictureItOpens) {
    RunResult run = RunScript(Fill(std::string(kRedCrayon) + R"(tap TILE0
wait 0.4
tap TILE0
wait 1
expect-screen CrayonColoringStage
state OUT/stage.json
button CC_EnterLobby
wait 1
)",
                                   "TILE0", kTile0));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(State("stage.json")["m_nCurStageIdx"], 0);
    auto drawing = StoredDrawing0();
    ASSERT_NE(drawing, nullptr);
    // Tile 0's middle is the left wing on the stage.
    EXPECT_TRUE(IsWhite(*drawing, 120, 459)) << "the second tap coloured the left wing";
}

// A tap on tile 0, then within 0.25 s one on the home button: the tile's picture opens at 0.4 s, and the
// home button, whose press animation ends later, no longer acts.
TEST_F(ScreenInputScenarioTest, TapOnATileThenOnHomeOpensTheTilesPicture) {
    RunResult run = RunScript(Fill(Fill(R"(wait 1
button CC_EnterLobby
wait 1
tap TILE0
wait 0.15
tap HOME
wait 1
expect-screen CrayonColoringStage
wait 1
expect-screen CrayonColoringStage
)",
                                        "TILE0", kTile0),
                                   "HOME", kHome));
    ASSERT_EQ(run.status, 0) << run.output;
}

}  // namespace
