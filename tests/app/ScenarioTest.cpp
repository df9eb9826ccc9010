// Runs the real program headless with a script and looks at what it leaves: its exit status, its
// preference store and its screenshots.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Png.h"
#include "tests/support/ScenarioFixture.h"

namespace fs = std::filesystem;

namespace {

class ScenarioTest : public ScenarioFixture {
protected:
    // Checks the kind and the column type besides the value, so a number stored as text fails even
    // if it reads the same. A missing key ends only this helper, not the test that called it, so
    // the remaining keys are still checked.
    void ExpectInt(const std::string& key, int value) {
        auto e = Stored(key);
        ASSERT_TRUE(e) << key;
        EXPECT_EQ(e->kind, "int") << key;
        EXPECT_EQ(e->type, "integer") << key;
        EXPECT_EQ(e->text, std::to_string(value)) << key;
    }
    // The tolerance is for values that were floats: 0.6f as a double is about 0.600000024, which
    // is 2.4e-8 away from 0.6.
    void ExpectFloat(const std::string& key, double value) {
        auto e = Stored(key);
        ASSERT_TRUE(e) << key;
        EXPECT_EQ(e->kind, "float") << key;
        EXPECT_EQ(e->type, "real") << key;
        EXPECT_NEAR(std::stod(e->text), value, 1e-6) << key;
    }
};

TEST_F(ScenarioTest, StartsOnTheMainMenuAndStoresTheDefaults) {
    RunResult run = RunScript("expect-screen Lobby\n");
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectInt("USER_GOLD", 30);
    ExpectInt("USER_STAGE_LEVEL_0", 0);
    ExpectInt("USER_STAGE_LEVEL_1", 0);
    // The stage level is stored under keys with an index; the plain key must not appear.
    EXPECT_FALSE(Stored("USER_STAGE_LEVEL"));
    for (const char* key :
         {"SOUND_MASTER_SWITCH", "SOUND_VOICE_SWITCH", "SOUND_EFFECT_SWITCH", "SOUND_BGM_SWITCH"})
        ExpectInt(key, 1);
    ExpectFloat("SOUND_MASTER_VOLUME", 1.0);
    ExpectFloat("SOUND_VOICE_VOLUME", 1.0);
    ExpectFloat("SOUND_EFFECT_VOLUME", 1.0);
    // The default here is the volume of the music player in the scene, which is why it differs
    // from the other three.
    ExpectFloat("SOUND_BGM_VOLUME", 0.6);
}

TEST_F(ScenarioTest, MusicSwitchedOffInTheOptionsIsStoredWhenThePanelCloses) {
    RunResult run = RunScript(
        "button OP_OpenOption\n"
        "wait 0.3\n"
        "button OP_ToggleBGMSound\n"
        "wait 0.3\n"
        "button OP_CloseOption\n"
        "wait 0.5\n"
        "expect-screen Lobby\n");
    // Checked before the store: after a failed script the stored values would say nothing about
    // the panel.
    ASSERT_EQ(run.status, 0) << run.output;
    // Only the music switch may change. The volume stays at 0.6 because switching off mutes the
    // player and leaves its volume alone.
    ExpectInt("SOUND_BGM_SWITCH", 0);
    ExpectInt("SOUND_MASTER_SWITCH", 1);
    ExpectInt("SOUND_EFFECT_SWITCH", 1);
    ExpectFloat("SOUND_BGM_VOLUME", 0.6);

    // The next run starts with the music off and leaves the setting as it was.
    run = RunScript("wait 0.2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // The second run uses the same store. It finds the key, so the default of 1 is not written
    // over the 0.
    ExpectInt("SOUND_BGM_SWITCH", 0);
}

TEST_F(ScenarioTest, SoundSettingsChangedWithThePanelOpenAreStoredWhenTheAppEnds) {
    // The panel never closes: the app quits, or goes to the background and is then ended by the OS.
    for (const char* ending : {"quit\n", "background\nwait 0.1\nkill\n"}) {
        SCOPED_TRACE(ending);
        // Each ending needs a fresh store. Otherwise the second pass would start with both
        // switches at 0 from the first, and the toggles would turn them on again.
        std::filesystem::remove(Path("prefs.sqlite3"));
        RunResult run = RunScript(std::string("button OP_OpenOption\n"
                                              "wait 0.3\n"
                                              "button OP_ToggleBGMSound\n"
                                              "button OP_ToggleEffectSound\n"
                                              "wait 0.3\n") +
                                  ending);
        ASSERT_EQ(run.status, 0) << run.output;
        ExpectInt("SOUND_BGM_SWITCH", 0);
        ExpectInt("SOUND_EFFECT_SWITCH", 0);
        ExpectInt("SOUND_MASTER_SWITCH", 1);
        ExpectFloat("SOUND_BGM_VOLUME", 0.6);
    }
}

TEST_F(ScenarioTest, AHeadlessRunLogsTheLinkItWouldOpenAndOpensNothing) {
    // A URL opener first on the PATH that leaves a mark when it runs.
    std::filesystem::create_directory(Path("bin"));
    for (const char* opener : {"xdg-open", "open", "gio", "kde-open", "gnome-open"}) {
        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete on disk before it can be run. The quotes keep a path with spaces in one piece.
        std::ofstream(Path("bin") / opener)
            << "#!/bin/sh\necho \"$@\" >> '" << Path("opened").string() << "'\n";
        // A new file is not executable, and a search of the PATH would pass over it.
        std::filesystem::permissions(Path("bin") / opener, std::filesystem::perms::owner_all);
    }
    const char* oldPath = std::getenv("PATH");
    // Copied, because the pointer from getenv may no longer be valid after setenv.
    std::string savedPath = oldPath ? oldPath : "";
    // The program inherits this environment. The old PATH stays behind the new folder, so other
    // tools are still found.
    setenv("PATH", (Path("bin").string() + ":" + savedPath).c_str(), 1);
    RunResult run = RunScript("wait 0.5\nbutton OP_OpenURL 0\nbutton OP_OpenURL 1\nwait 1\n");
    // Put back before the first assertion, which could leave the test early.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(Path("opened"))) << "a URL opener ran";

    // One line a link, naming it (the configured links of the two sister apps).
    std::istringstream lines(run.output);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
        if (line.find("OpenUrl") != std::string::npos) said.push_back(line);
    // Must hold before said[0] and said[1] are read.
    ASSERT_EQ(said.size(), 2u) << run.output;
    EXPECT_NE(said[0].find("[info]"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("market://details?id=kr.crayonzoo.letters"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("market://details?id=kr.crayonzoo.numbers"), std::string::npos) << said[1];
}

// Channels as bytes, 0 to 255.
struct Rgb {
    int r, g, b;
};

// Texture rows count from the bottom, the tests' from the top: in a picture 1280 high, y 5 is row
// 1274.
Rgb PixelAt(const platform::Texture& shot, int x, int yFromTop) {
    platform::Color c = shot.GetPixel(x, shot.Height() - 1 - yFromTop);
    return {platform::Texture::ToByte(c.r), platform::Texture::ToByte(c.g), platform::Texture::ToByte(c.b)};
}

// A range instead of one colour leaves room for shading and smoothed edges. White fails it, since
// its green of 255 is not below 200.
bool IsCoral(Rgb p) {
    return p.r > 235 && p.g > 120 && p.g < 200 && p.b > 80 && p.b < 160;
}
// The limit on red keeps white out, which would pass on blue and green alone.
bool IsSky(Rgb p) {
    return p.b > 220 && p.g > 200 && p.r < 215;
}
bool IsBlack(Rgb p) {
    return p.r == 0 && p.g == 0 && p.b == 0;
}

// Returns a result that carries the pixel's place and colour, so a failed check says what was
// found there and not just false.
testing::AssertionResult Looks(bool (*is)(Rgb), const char* what, const platform::Texture& shot, int x,
                               int y) {
    Rgb p = PixelAt(shot, x, y);
    if (is(p)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << p.r << "," << p.g << "," << p.b << ", not " << what;
}

TEST_F(ScenarioTest, ScreenshotShowsTheMenuInsideBlackBarsOnAWideWindow) {
    RunResult run = RunScript("screenshot " + Path("menu.png").string() + "\n", "--size 900x1280");
    ASSERT_EQ(run.status, 0) << run.output;
    auto shot = platform::LoadPngFile(Path("menu.png"));
    ASSERT_NE(shot, nullptr);
    // The screenshot has the size of the window, bars included, not that of the picture.
    ASSERT_EQ(shot->Width(), 900);
    ASSERT_EQ(shot->Height(), 1280);
    // A 9:16 picture 720 pixels wide in the middle: bars of 90 pixels on either side.
    for (int y : {5, 640, 1275}) {
        EXPECT_TRUE(Looks(IsBlack, "a black bar", *shot, 10, y));
        // Column 89 is the last of the left bar and 810 (90 + 720) the first of the right one, so
        // a picture one pixel too wide or off centre is caught.
        EXPECT_TRUE(Looks(IsBlack, "a black bar", *shot, 89, y));
        EXPECT_TRUE(Looks(IsBlack, "a black bar", *shot, 810, y));
        EXPECT_TRUE(Looks(IsBlack, "a black bar", *shot, 890, y));
    }
    // Just inside the picture, which begins at column 90.
    EXPECT_TRUE(Looks(IsSky, "sky", *shot, 92, 640));
    EXPECT_TRUE(Looks(IsSky, "sky", *shot, 800, 640));
    // The play button in the middle: a coral disc around the white palette.
    for (auto [x, y] : {std::pair{340, 600}, {560, 600}, {390, 740}, {510, 740}})
        EXPECT_TRUE(Looks(IsCoral, "the play button's coral", *shot, x, y));
    // Asks only that the coral is interrupted here; the palette's own colour is left open.
    EXPECT_FALSE(IsCoral(PixelAt(*shot, 360, 650))) << "the palette in its centre";
}

TEST_F(ScenarioTest, FailingCommandEndsWithStatus1AndItsLineNumber) {
    RunResult run = RunScript("# the colouring stage is not open\nexpect-screen CrayonColoringStage\nquit\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Lobby"), std::string::npos) << "says which screen is current: " << run.output;
}

// The first two lines are valid, yet nothing of them runs: the whole script is parsed before the
// app starts.
TEST_F(ScenarioTest, ScriptThatCannotBeParsedEndsWithStatus2) {
    RunResult run = RunScript("wait 0.1\nexpect-screen Lobby\njump 3\n");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("jump"), std::string::npos) << run.output;
    // A started app stores its defaults at once, so a missing store shows that it did not get that
    // far.
    EXPECT_FALSE(fs::exists(Path("prefs.sqlite3"))) << "the app did not start";
}

}  // namespace
