#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "platform/os/Log.h"
#include "platform/scene/InputGroup.h"
#include "platform/ui/Template.h"
#include "tests/support/AppFixture.h"

using namespace platform;
using nlohmann::json;

namespace {

// A button template: an image that catches the pointer and a Cmd with the given fields. Tests put it on
// Canvas_TopMost, above the main menu's own buttons.
json ButtonJson(json cmdFields, json scale = 1) {
    cmdFields["type"] = "Cmd";
    return {{"name", "Button"},
            {"size", {100, 100}},
            {"scale", scale},
            {"components", {{{"type", "ImageView"}}, cmdFields}}};
}

// Two entries of the command table that the tests own: one records its calls, one has no handler.
constexpr eCmd kRecorded = eCmd::CC_SelectCanvas;
constexpr eCmd kUnhandled = eCmd::MB_OK;

class CmdTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartApp();
        Cmd::aCmdEvent[static_cast<size_t>(kRecorded)] = CommandLog::Record;
        Cmd::aCmdEvent[static_cast<size_t>(kUnhandled)] = nullptr;
        CommandLog::calls.clear();
    }

    Cmd& MakeButton(json cmdFields, json scale = 1) {
        auto tpl = Template::FromJson(ButtonJson(std::move(cmdFields), scale), "test button");
        EXPECT_NE(tpl, nullptr);
        Node* root = tpl->Instantiate(*UIMgr::Canvas_TopMost());
        EXPECT_NE(root, nullptr);
        return *root->GetComponent<Cmd>();
    }
    Cmd& Recorded(json more = json::object()) {
        more["strCmd"] = "CC_SelectCanvas";
        return MakeButton(more);
    }
};

TEST_F(CmdTest, PressCallsTheHandlerWithTheButtonsArgumentsAndPlaysItsClick) {
    Cmd& b = Recorded({{"nVal_0", 5}, {"nVal_1", -3}, {"strValue", "pink"}, {"strClickSound", "snd_click"}});
    EXPECT_EQ(b.cmd, kRecorded);
    size_t shots = Effect().OneShots().size();
    b.OnClick();
    ASSERT_EQ(CommandLog::calls.size(), 1u);
    EXPECT_EQ(CommandLog::calls[0].a, 5);
    EXPECT_EQ(CommandLog::calls[0].b, -3);
    EXPECT_EQ(CommandLog::calls[0].str, "pink");
    EXPECT_EQ(CommandLog::calls[0].go.Get(), &b.GetNode());
    ASSERT_EQ(Effect().OneShots().size(), shots + 1);
    EXPECT_EQ(Effect().OneShots().back(), "snd_click");
}

TEST_F(CmdTest, ClickWithoutAnimationRunsAtOnceAndOnPointerUpIsTheSamePress) {
    Cmd& b = Recorded({{"strClickSound", "snd_click"}});
    Tap(b.GetNode());
    ASSERT_EQ(CommandLog::calls.size(), 1u) << "a real pointer click reaches the button";
    b.OnPointerUp();
    EXPECT_EQ(CommandLog::calls.size(), 1u) << "the same tap through a second entry runs once";
    Frames(12);
    b.OnPointerUp();
    EXPECT_EQ(CommandLog::calls.size(), 2u);
}

TEST_F(CmdTest, MissingClickSoundPlaysNothingAndTheCommandStillRuns) {
    Cmd& b = Recorded({{"strClickSound", "snd_no_such_sound"}});
    size_t shots = Effect().OneShots().size();
    b.OnClick();
    EXPECT_EQ(CommandLog::calls.size(), 1u);
    EXPECT_EQ(Effect().OneShots().size(), shots);
}

// The guard from thirty different moments of the clock, since presses come at any time: 11 frames later a
// press is ignored, 12 frames (0.2 s) later it is accepted.
TEST_F(CmdTest, GuardIgnoresPressesForExactly02Seconds) {
    for (int start = 0; start < 30; ++start) {
        Cmd& b = Recorded();
        CommandLog::calls.clear();
        b.OnClick();
        Frames(11);
        b.OnClick();
        EXPECT_EQ(CommandLog::calls.size(), 1u) << "press at +11 frames, start " << Now();
        Frames(1);
        b.OnClick();
        EXPECT_EQ(CommandLog::calls.size(), 2u) << "press at exactly +0.2 s, at " << Now();
        b.GetNode().Destroy();
        Frames(1);
    }
}

TEST_F(CmdTest, GuardIsPerButton) {
    Cmd& one = Recorded({{"nVal_0", 1}});
    Cmd& two = Recorded({{"nVal_0", 2}});
    one.OnClick();
    two.OnClick();
    one.OnClick();
    ASSERT_EQ(CommandLog::calls.size(), 2u);
    EXPECT_EQ(CommandLog::calls[0].a, 1);
    EXPECT_EQ(CommandLog::calls[1].a, 2);
}

TEST_F(CmdTest, PressWithoutHandlerPlaysNothingButStartsTheGuard) {
    Cmd& b = MakeButton({{"strCmd", "MB_OK"}, {"strClickSound", "snd_click"}});
    size_t shots = Effect().OneShots().size();
    b.OnClick();
    Tap(b.GetNode());
    EXPECT_EQ(Effect().OneShots().size(), shots);
    // A handler that appears now still waits for the guard that the unhandled press started.
    Cmd::aCmdEvent[static_cast<size_t>(kUnhandled)] = CommandLog::Record;
    Frames(10);
    b.OnClick();
    EXPECT_TRUE(CommandLog::calls.empty());
    Frames(1);
    b.OnClick();
    EXPECT_EQ(CommandLog::calls.size(), 1u);
}

TEST(CmdFirstPressTest, FirstPressAtTimeZeroIsAccepted) {
    PrefStore::SetCurrent(PrefStore::InMemory());
    App app(CZ_RESOURCES_DIR);
    ASSERT_TRUE(app.LoadScene());
    ASSERT_EQ(AppTime(), 0.0);
    Cmd::Init();
    Cmd::aCmdEvent[static_cast<size_t>(kRecorded)] = CommandLog::Record;
    CommandLog::calls.clear();
    auto tpl = Template::FromJson(ButtonJson({{"strCmd", "CC_SelectCanvas"}}), "test button");
    Node* root = tpl->Instantiate(app.GetEngine().GetScene().Root());
    ASSERT_NE(root, nullptr);
    root->GetComponent<Cmd>()->OnClick();
    EXPECT_EQ(CommandLog::calls.size(), 1u);
}

class CmdAnimationTest : public CmdTest {
protected:
    Cmd& Animated(json scale = 1) {
        return MakeButton(
            {{"strCmd", "CC_SelectCanvas"}, {"strClickSound", "snd_click"}, {"ButtonAnimation", true}},
            scale);
    }
};

TEST_F(CmdAnimationTest, ClickGrowsTheButtonThenRunsTheCommandAt04WithTheValuesOfThatMoment) {
    Cmd& b = Animated();
    b.nVal_0 = 1;
    size_t shots = Effect().OneShots().size();
    Tap(b.GetNode());
    double t0 = Now();
    EXPECT_EQ(Effect().OneShots().size(), shots + 1) << "the click sound plays at the start";
    EXPECT_TRUE(CommandLog::calls.empty());

    RunUntil(t0 + 0.2);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.x, 1.1f);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.z, 1.1f);
    RunUntil(t0 + 0.3);
    b.nVal_0 = 42;
    b.strValue = "late";
    RunUntil(t0 + 0.4 - kFrame);
    EXPECT_TRUE(CommandLog::calls.empty());
    Frames(1);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.x, 1.0f);
    ASSERT_EQ(CommandLog::calls.size(), 1u);
    EXPECT_EQ(CommandLog::calls[0].a, 42);
    EXPECT_EQ(CommandLog::calls[0].str, "late");
    EXPECT_EQ(Effect().OneShots().size(), shots + 1) << "one click sound per press";
}

TEST_F(CmdAnimationTest, PlainPressEntriesSkipTheAnimation) {
    Cmd& b = Animated();
    b.OnClick();
    EXPECT_EQ(CommandLog::calls.size(), 1u);
    Frames(6);
    EXPECT_EQ(b.GetNode().localScale.x, 1.0f);
}

TEST_F(CmdAnimationTest, NonUniformScaleBecomesUniformAtTheRestScale) {
    Cmd& b = Animated(json::array({2, 0.5, 3}));
    EXPECT_EQ(b.m_fScale, 2.0f);
    Tap(b.GetNode());
    double t0 = Now();
    RunUntil(t0 + 0.2);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.x, 2.2f);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.y, 2.2f);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.z, 2.2f);
    RunUntil(t0 + 0.4);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.y, 2.0f);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.z, 2.0f);
}

TEST_F(CmdAnimationTest, ButtonDestroyedDuringTheAnimationRunsNoCommand) {
    for (double destroyAt : {0.1, 0.3}) {
        Cmd& b = Animated();
        Tap(b.GetNode());
        double t0 = Now();
        RunUntil(t0 + destroyAt);
        b.GetNode().Destroy();
        RunUntil(t0 + 1);
        EXPECT_TRUE(CommandLog::calls.empty()) << "destroyed at " << destroyAt;
    }
}

// A tile's tap, then a tap on the grid's home button within 0.25 s: the tile's picture opens at 0.4 s and
// the grid starts to leave, so the home button's command, due later, would act on the stage. It is dropped.
TEST_F(CmdAnimationTest, ButtonWhoseScreenStartedLeavingDuringTheAnimationRunsNoCommand) {
    for (double leaveAt : {0.1, 0.3, 0.4 - kFrame}) {
        Cmd& b = Animated();
        Tap(b.GetNode());
        double t0 = Now();
        RunUntil(t0 + leaveAt);
        UIMgr::Close(&b.GetNode());
        RunUntil(t0 + 0.4);
        EXPECT_TRUE(b.GetNode().GetScene()) << "still there, fading out";
        RunUntil(t0 + 1);
        EXPECT_TRUE(CommandLog::calls.empty()) << "left at " << leaveAt;
    }
    Cmd& b = Animated();
    Tap(b.GetNode());
    RunUntil(Now() + 0.4);
    EXPECT_EQ(CommandLog::calls.size(), 1u) << "a button of a screen that stays runs its command";
}

TEST_F(CmdAnimationTest, TwoClicks03SecondsApartRunTwice) {
    Cmd& b = Animated();
    Tap(b.GetNode());
    double t0 = Now();
    RunUntil(t0 + 0.3 - kFrame);
    Tap(b.GetNode());  // clicks on the frame of t0 + 0.3
    RunUntil(t0 + 1.5);
    ASSERT_EQ(CommandLog::calls.size(), 2u);
    EXPECT_NEAR(CommandLog::calls[0].time - t0, 0.4, 1e-6);
    EXPECT_NEAR(CommandLog::calls[1].time - t0, 0.7, 1e-6);
    EXPECT_FLOAT_EQ(b.GetNode().localScale.x, 1.0f);
}

TEST_F(CmdTest, BadCommandNameInATemplateIsAnErrorNamingTheText) {
    ScopedLogCapture log;
    auto tpl = Template::FromJson(ButtonJson({{"strCmd", "OP_OpenOptions"}}, 2), "test button");
    ASSERT_NE(tpl, nullptr) << "the name is checked when the button is created, not when loaded";
    Node* root = tpl->Instantiate(*UIMgr::Canvas_TopMost());
    EXPECT_TRUE(log.Contains("OP_OpenOptions"));
    ASSERT_NE(root, nullptr);
    Cmd* b = root->GetComponent<Cmd>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->cmd, eCmd::CNT);
    EXPECT_EQ(b->m_fScale, 1.0f) << "the rest of the creation is skipped";
    b->OnClick();  // a broken button does nothing
    Tap(*root);
}

TEST(CmdParseTest, ParsesExactNamesAndThrowsNamingAnyOtherText) {
    EXPECT_EQ(Cmd::Parse("GoToLobby"), eCmd::GoToLobby);
    EXPECT_EQ(Cmd::Parse("MB_OK"), eCmd::MB_OK);
    EXPECT_EQ(Cmd::Parse("OP_ToggleBGMSound"), eCmd::OP_ToggleBGMSound);
    for (int i = 0; i < static_cast<int>(eCmd::CNT); ++i)
        EXPECT_EQ(Cmd::Parse(Cmd::Name(static_cast<eCmd>(i))), static_cast<eCmd>(i));
    for (const char* bad : {"gotolobby", "GoToLobby ", "", "CNT", "OP_OpenURL2"}) {
        try {
            Cmd::Parse(bad);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("'" + std::string(bad) + "'"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
