// Runs the program headless on scripts/unlock.cz and scripts/unlock-offline.cz, and on scripts of its own,
// and looks at what they leave: the exit status, the log, the unlock table in the store, the state snapshot
// and the screenshots.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/render/Png.h"
#include "tests/support/ScenarioFixture.h"

namespace fs = std::filesystem;

namespace {

class UnlockScenarioTest : public ScenarioFixture {
protected:
    // Runs a bundled script with `config` as config.json, in the test's folder, so its out/ lands there.
    int Run(const std::string& script, const std::string& config) {
        std::ofstream(m_dir / "config.json") << config;
        RunResult run = RunFile(fs::path(CZ_RESOURCES_DIR) / ".." / "scripts" / script);
        m_output = run.output;
        return run.status;
    }

    // The value of picture `n` in the stored unlock table.
    std::optional<std::string> StoredUnlock(int n) {
        auto entry = Stored("STAGE_UNLOCK");
        if (!entry) return std::nullopt;
        std::stringstream in(entry->text);
        std::string piece;
        for (int i = 0; std::getline(in, piece, ','); ++i)
            if (i == n) return piece;
        return std::nullopt;
    }

    nlohmann::json State(const std::string& name) {
        std::ifstream in(m_dir / "out" / name);
        return nlohmann::json::parse(in, nullptr, false);
    }

    // Runs `script` (its "OUT/" being the test's out/ folder) with `config` as config.json.
    int RunInline(const std::string& script, const std::string& config) {
        std::ofstream(m_dir / "config.json") << config;
        fs::create_directories(m_dir / "out");
        RunResult run = RunScript(script);
        m_output = run.output;
        return run.status;
    }

    std::string m_output;
};

// The box of the region where two screenshots differ, as x0, y0, x1, y1 from the top-left; all -1 when equal.
std::array<int, 4> DiffBox(const platform::Texture& a, const platform::Texture& b) {
    std::array<int, 4> box{-1, -1, -1, -1};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            platform::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            float d = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            if (d < 0.1f) continue;
            int top = a.Height() - 1 - y;
            if (box[0] < 0) box = {x, top, x, top};
            box = {std::min(box[0], x), std::min(box[1], top), std::max(box[2], x), std::max(box[3], top)};
        }
    return box;
}

TEST_F(UnlockScenarioTest, WatchingTheAdvertUnlocksPicture9ForGoodAndItsLockMarkGoes) {
    ASSERT_EQ(Run("unlock.cz", R"({"adLatencySeconds": 0.1})"), 0) << m_output;

    nlohmann::json box = State("unlock-box.json");
    EXPECT_EQ(box["panels"], nlohmann::json::array({"MsgBox"}));
    EXPECT_EQ(box["m_nCurStageIdx"], 9);
    nlohmann::json done = State("unlock-done.json");
    EXPECT_EQ(done["panels"], nlohmann::json::array()) << "the box closed on the reward";
    EXPECT_EQ(done["screen"], "CrayonColoringLobby") << "the stage is not entered";
    EXPECT_EQ(StoredUnlock(9), "-1");
    EXPECT_EQ(StoredUnlock(10), "0");
    EXPECT_NE(m_output.find("HandleRewardedAdClosed event received"), std::string::npos) << m_output;

    // Before and after at the same scroll: only picture 9's tile changed, where its lock mark was.
    auto locked = platform::LoadPngFile(m_dir / "out/unlock-locked.png");
    auto unlocked = platform::LoadPngFile(m_dir / "out/unlock-done.png");
    ASSERT_TRUE(locked && unlocked);
    auto [x0, y0, x1, y1] = DiffBox(*locked, *unlocked);
    ASSERT_GE(x0, 0) << "the lock mark is still there";
    EXPECT_GT(x1 - x0, 150);
    EXPECT_LE(x1 - x0, 340) << "wider than one tile";
    EXPECT_GT(y1 - y0, 200);
    EXPECT_LE(y1 - y0, 430) << "taller than one tile";
}

// Locked picture 9's tile, and another tile within its 0.4 s press animation (before the box opens); then
// the box is confirmed and the advert watched. `{second}` is the other tile's picture.
const char* const kTwoTilesScript = R"(wait 1
button CC_EnterLobby
wait 1
button CC_EnterStage 9
button CC_EnterStage {second}
wait 1
state OUT/out/box.json
button MB_OK
wait 1
ad watch
ad close
wait 1
state OUT/out/done.json
)";

std::string TwoTilesScript(int second) {
    std::string script = kTwoTilesScript;
    script.replace(script.find("{second}"), 8, std::to_string(second));
    return script;
}

TEST_F(UnlockScenarioTest, TileTappedRightAfterALockedOneLeavesTheAdvertToUnlockThePictureInTheBox) {
    ASSERT_EQ(RunInline(TwoTilesScript(10), R"({"adLatencySeconds": 0.1})"), 0) << m_output;

    nlohmann::json box = State("box.json");
    EXPECT_EQ(box["panels"], nlohmann::json::array({"MsgBox"}));
    EXPECT_EQ(box["m_nCurStageIdx"], 9) << "the second tile ran behind the box and changed nothing";
    nlohmann::json done = State("done.json");
    EXPECT_EQ(done["panels"], nlohmann::json::array());
    EXPECT_EQ(done["screen"], "CrayonColoringLobby");
    EXPECT_EQ(StoredUnlock(9), "-1") << "the advert unlocks the picture the child was shown";
    EXPECT_EQ(StoredUnlock(10), "0");
}

TEST_F(UnlockScenarioTest, FreeTileTappedRightAfterALockedOneOpensNoStageUnderTheBox) {
    ASSERT_EQ(RunInline(TwoTilesScript(0), R"({"adLatencySeconds": 0.1})"), 0) << m_output;

    nlohmann::json box = State("box.json");
    EXPECT_EQ(box["screen"], "CrayonColoringLobby") << "no stage of picture 0 under the box";
    EXPECT_EQ(box["panels"], nlohmann::json::array({"MsgBox"}));
    EXPECT_EQ(box["m_nCurStageIdx"], 9);
    nlohmann::json done = State("done.json");
    EXPECT_EQ(done["screen"], "CrayonColoringLobby");
    EXPECT_EQ(done["panels"], nlohmann::json::array());
    EXPECT_EQ(StoredUnlock(9), "-1");
}

TEST_F(UnlockScenarioTest, WithoutAnyFillTheBoxStaysOpenAndPicture9StaysLocked) {
    ASSERT_EQ(Run("unlock-offline.cz", R"({"adFillRate": 0, "adLatencySeconds": 0.1})"), 0) << m_output;

    nlohmann::json state = State("offline-box.json");
    EXPECT_EQ(state["panels"], nlohmann::json::array({"MsgBox"}));
    auto nine = StoredUnlock(9);
    EXPECT_TRUE(!nine || *nine == "0") << *nine;
    EXPECT_NE(m_output.find("Reward based video ad is not ready yet"), std::string::npos) << m_output;
    EXPECT_NE(m_output.find("HandleFailedToReceiveAd event received with message: No fill"),
              std::string::npos)
        << m_output;
    EXPECT_EQ(m_output.find("HandleRewardedAdClosed"), std::string::npos);
}

}  // namespace
