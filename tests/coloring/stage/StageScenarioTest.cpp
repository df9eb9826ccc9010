// Runs the real program headless through the colouring stage with a script and looks at what it leaves: the
// stored drawing and sticker text in prefs.sqlite3 and the lobby's screenshot.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/os/Base64.h"
#include "platform/render/Png.h"
#include "tests/support/ScenarioFixture.h"

namespace fs = std::filesystem;
using platform::Texture;

namespace {

// Main menu, lobby, picture 0 (the butterfly), the red crayon, a tap at canvas pixel (60, 60) in the
// background, back to the lobby. OUT is the folder for the screenshot.
const char* const kStageScript = R"(wait 1
expect-screen Lobby
button CC_EnterLobby
wait 1
expect-screen CrayonColoringLobby
button CC_EnterStage 0 0
wait 1.5
expect-screen CrayonColoringStage
button CC_SelectColor 1
wait 0.5
canvas-tap 60 60
wait 0.3
button CC_EnterLobby
wait 1.5
expect-screen CrayonColoringLobby
screenshot OUT/lobby.png
)";

// From the main menu into picture 0, and the sticker tool chosen there.
const std::string kIntoPicture0 = R"(wait 1
button CC_EnterLobby
wait 1
button CC_EnterStage 0 0
wait 1.5
expect-screen CrayonColoringStage
)";
const std::string kStickerTool = R"(button CC_SelectColor 11
wait 0.5
)";

// Picture 0 with the sticker tool: sticker 3 at canvas pixel (200, 300), sticker 7 at (500, 600), back.
const std::string kStickersScript = kIntoPicture0 + kStickerTool + R"(button CC_SelectSubColor 3
canvas-tap 200 300
wait 0.2
button CC_SelectSubColor 7
canvas-tap 500 600
wait 0.2
button CC_EnterLobby
wait 1.5
expect-screen CrayonColoringLobby
)";

// Into picture 0 again, where the state snapshot lists the restored stickers.
const std::string kReturnScript = kIntoPicture0 + R"(state OUT/state.json
)";

// Picture 0 with the sticker tool: sticker 3 at canvas pixel (200, 300), then a tap on it, back.
const std::string kStickerOffScript = kIntoPicture0 + kStickerTool + R"(button CC_SelectSubColor 3
canvas-tap 200 300
wait 0.2
state OUT/placed.json
canvas-tap 200 300
wait 0.2
state OUT/removed.json
button CC_EnterLobby
wait 1.5
expect-screen CrayonColoringLobby
)";

// Colours and places a sticker while the stage is open; how the run ends follows.
const char* const kColourThenLeaveScript = R"(wait 1
button CC_EnterLobby
wait 1
button CC_EnterStage 0 0
wait 1.5
button CC_SelectColor 1
canvas-tap 60 60
button CC_SelectColor 11
button CC_SelectSubColor 5
canvas-tap 300 300
wait 0.2
)";

// The animal card on the stage, closed, closed again while it goes, and opened once the first close has
// ended but the second one has not.
const char* const kCardClosedTwiceScript = R"(wait 1
button CC_EnterLobby
wait 1
button CC_EnterStage 0 0
wait 1.5
button IF_OpenInformation
wait 0.5
button IF_CloseInformation
wait 0.25
button IF_CloseInformation
wait 0.2
button IF_OpenInformation
wait 1
state OUT/state.json
)";

class StageScenarioTest : public ScenarioFixture {
protected:
    // The text of a string entry of the store, or nothing.
    std::optional<std::string> StoredString(const std::string& key) {
        auto entry = Stored(key);
        if (!entry || entry->kind != "string") return std::nullopt;
        return entry->text;
    }
};

struct Rgb {
    int r, g, b;
};
Rgb At(const Texture& image, int x, int yFromTop) {
    platform::Color c = image.GetPixel(x, image.Height() - 1 - yFromTop);
    return {Texture::ToByte(c.r), Texture::ToByte(c.g), Texture::ToByte(c.b)};
}

TEST_F(StageScenarioTest, TappedRegionIsStoredAndShownOnTheLobbyThumbnail) {
    RunResult run = RunScript(kStageScript);
    ASSERT_EQ(run.status, 0) << run.output;

    auto text = StoredString("COLORING_0");
    ASSERT_TRUE(text) << "COLORING_0 is stored as a string";
    auto bytes = platform::Base64Decode(*text);
    ASSERT_TRUE(bytes) << "Base64";
    auto drawing = platform::DecodePng(*bytes);
    ASSERT_NE(drawing, nullptr) << "PNG";
    ASSERT_EQ(drawing->Width(), 720);
    ASSERT_EQ(drawing->Height(), 864);
    EXPECT_EQ(drawing->GetPixel(60, 60), (platform::Color{1, 0, 0, 1})) << "the drawing colour at the tap";
    EXPECT_EQ(drawing->GetPixel(30, 90), (platform::Color{1, 0, 0, 1})) << "and across its region";
    EXPECT_FALSE(StoredString("COLORING_STICKER_0"));

    // The first tile (top left) shows the red corner; the second tile's corner stays white.
    auto shot = platform::LoadPngFile(Path("lobby.png"));
    ASSERT_NE(shot, nullptr);
    Rgb tile0 = At(*shot, 57, 587), tile1 = At(*shot, 417, 587);
    EXPECT_TRUE(tile0.r > 220 && tile0.g < 50 && tile0.b < 50) << tile0.r << "," << tile0.g << "," << tile0.b;
    EXPECT_TRUE(tile1.r > 240 && tile1.g > 240 && tile1.b > 240)
        << tile1.r << "," << tile1.g << "," << tile1.b;
}

TEST_F(StageScenarioTest, TwoPlacedStickersAreStoredAsOneCommaSeparatedListAndComeBack) {
    RunResult run = RunScript(kStickersScript);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(StoredString("COLORING_0"));
    auto text = StoredString("COLORING_STICKER_0");
    ASSERT_TRUE(text);

    // index,x,y twice; numbers in the general format with at most seven significant digits and a '.'.
    const std::string number = R"((-?[0-9]+(?:\.[0-9]+)?(?:E-[0-9]+)?))";
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        *text, m, std::regex("(3)," + number + "," + number + ",(7)," + number + "," + number)))
        << *text;
    for (int i : {2, 3, 5, 6}) {
        std::string digits = std::regex_replace(m[i].str(), std::regex("[-.]|E.*|^0+"), "");
        EXPECT_LE(digits.size(), 7u) << m[i].str();
    }
    // Canvas pixel centres in the sticker layer, whose origin is the centre of the 720 x 864 drawing.
    EXPECT_NEAR(std::stod(m[2]), 200.5 - 360, 0.01);
    EXPECT_NEAR(std::stod(m[3]), 300.5 - 432, 0.01);
    EXPECT_NEAR(std::stod(m[5]), 500.5 - 360, 0.01);
    EXPECT_NEAR(std::stod(m[6]), 600.5 - 432, 0.01);

    run = RunScript(kReturnScript);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(Path("state.json"));
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    ASSERT_EQ(state["stickers"].size(), 2u) << state.dump();
    EXPECT_EQ(state["stickers"][0]["index"], "3");
    EXPECT_NEAR(state["stickers"][0]["x"].get<double>(), std::stod(m[2]), 1e-4);
    EXPECT_NEAR(state["stickers"][0]["y"].get<double>(), std::stod(m[3]), 1e-4);
    EXPECT_EQ(state["stickers"][1]["index"], "7");
    EXPECT_NEAR(state["stickers"][1]["x"].get<double>(), std::stod(m[5]), 1e-4);
    EXPECT_NEAR(state["stickers"][1]["y"].get<double>(), std::stod(m[6]), 1e-4);
}

TEST_F(StageScenarioTest, ATapOnAJustPlacedStickerTakesItOff) {
    RunResult run = RunScript(kStickerOffScript);
    ASSERT_EQ(run.status, 0) << run.output;
    auto stickers = [&](const char* file) {
        std::ifstream in(Path(file));
        nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
        return state.is_discarded() ? nlohmann::json() : state["stickers"];
    };
    ASSERT_EQ(stickers("placed.json").size(), 1u) << stickers("placed.json").dump();
    EXPECT_EQ(stickers("removed.json"), nlohmann::json::array()) << stickers("removed.json").dump();
    EXPECT_FALSE(StoredString("COLORING_STICKER_0"));
}

TEST_F(StageScenarioTest, LeavingTheAppOnTheStageKeepsTheDrawingAndItsStickers) {
    // The app quits, or goes to the background and is then ended by the OS without a chance to store more.
    for (const char* ending : {"quit\n", "background\nwait 0.1\nkill\n"}) {
        SCOPED_TRACE(ending);
        fs::remove(Path("prefs.sqlite3"));
        RunResult run = RunScript(std::string(kColourThenLeaveScript) + ending);
        ASSERT_EQ(run.status, 0) << run.output;
        auto text = StoredString("COLORING_0");
        ASSERT_TRUE(text);
        auto bytes = platform::Base64Decode(*text);
        ASSERT_TRUE(bytes);
        auto drawing = platform::DecodePng(*bytes);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->GetPixel(60, 60), (platform::Color{1, 0, 0, 1}));
        auto stickers = StoredString("COLORING_STICKER_0");
        ASSERT_TRUE(stickers);
        EXPECT_EQ(stickers->substr(0, 2), "5,") << *stickers;
    }
}

TEST_F(StageScenarioTest, ACardOpenedWhileAnEarlierCardStillClosesStays) {
    RunResult run = RunScript(kCardClosedTwiceScript);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(Path("state.json"));
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["panels"], nlohmann::json::array({"Information"})) << state["panels"];
}

TEST_F(StageScenarioTest, CanvasTapWithoutALiveStageFailsWithItsLine) {
    RunResult run = RunScript("wait 1\nbutton CC_EnterLobby\nwait 1\ncanvas-tap 10 10\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("line 4"), std::string::npos) << run.output;
}

}  // namespace
