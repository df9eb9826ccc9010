#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Lobby.h"
#include "app/shell/UIMgr.h"
#include "platform/scene/InputGroup.h"
#include "platform/ui/Graphic.h"
#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

// Every call of a fake screen's show handler, in order: "8+" shows screen 8, "12-" closes screen 12.
std::vector<std::string> g_showCalls;

// A screen made of one plain node under Canvas_Bot that follows the manager's rules for show handlers:
// it hands a new root to UIMgr::Open and its root to UIMgr::Close.
template <eUI Id>
struct FakeScreen {
    static inline NodeRef m_This;

    static void Show(bool bShow) {
        g_showCalls.push_back(std::to_string(static_cast<int>(Id)) + (bShow ? "+" : "-"));
        if (bShow) {
            if (m_This) return;
            auto node = Node::Create("Fake" + std::to_string(static_cast<int>(Id)));
            node->size = {720, 1280};
            UIMgr::Canvas_Bot()->AddChild(node);
            m_This = node.get();
            UIMgr::Open(node.get());
        } else if (m_This) {
            UIMgr::Close(m_This.Get());
            m_This.Reset();
        }
    }
};
using FakeLobby = FakeScreen<eUI::CrayonColoringLobby>;
using FakeStage = FakeScreen<eUI::CrayonColoringStage>;

float Alpha(const Node& node) {
    auto* group = node.GetComponent<OpacityGroup>();
    return group ? group->alpha : 1.0f;
}

class ScreenManagerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        StartApp();
        UIMgr::SetShowHandler(eUI::CrayonColoringLobby, FakeLobby::Show);
        UIMgr::SetShowHandler(eUI::CrayonColoringStage, FakeStage::Show);
        g_showCalls.clear();
    }

    // Shows `type` and lets every sequence of the change end.
    void ShowAndSettle(eUI type) {
        UIMgr::Show(type);
        RunUntil(Now() + 1);
    }
};

TEST_F(ScreenManagerTest, ForwardChangeFadesTheNewScreenInAboveAndDestroysTheOldAt04) {
    ShowAndSettle(eUI::CrayonColoringLobby);
    NodeRef old = FakeLobby::m_This;
    g_showCalls.clear();
    double t0 = Now();
    UIMgr::Show(eUI::CrayonColoringStage);

    EXPECT_TRUE(UIMgr::m_bEnter);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(g_showCalls, (std::vector<std::string>{"12+", "8-"}))
        << "the new screen comes before the old closes";
    NodeRef stage = FakeStage::m_This;
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->Parent(), UIMgr::Canvas_TopMost());
    EXPECT_EQ(Alpha(*stage), 0.0f);
    EXPECT_EQ(UIMgr::m_goUIOpen, stage);
    EXPECT_EQ(UIMgr::m_goUIClose, old);

    RunUntil(t0 + 0.1);
    EXPECT_NEAR(Alpha(*stage), 0.32f, 1e-4) << "quadratic ease-in-out at 0.4 of 0.25 s";
    RunUntil(t0 + 0.25);
    EXPECT_EQ(Alpha(*stage), 1.0f);

    // The old screen stays where it was, unfaded, until it is destroyed.
    RunUntil(t0 + 0.4 - kFrame);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Parent(), UIMgr::Canvas_Bot());
    EXPECT_EQ(Alpha(*old), 1.0f);
    Frames(1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(UIMgr::m_goUIClose);

    RunUntil(t0 + 0.5 - kFrame);
    EXPECT_EQ(stage->Parent(), UIMgr::Canvas_TopMost());
    Frames(1);
    EXPECT_EQ(stage->Parent(), UIMgr::Canvas_Bot());
    EXPECT_FALSE(UIMgr::m_goUIOpen);
    EXPECT_EQ(Alpha(*stage), 1.0f);
}

TEST_F(ScreenManagerTest, BackwardChangeShowsTheNewScreenAtOnceAndFadesTheOldOutAbove) {
    ShowAndSettle(eUI::CrayonColoringLobby);
    ShowAndSettle(eUI::CrayonColoringStage);
    NodeRef old = FakeStage::m_This;
    g_showCalls.clear();
    double t0 = Now();
    UIMgr::Show(eUI::CrayonColoringLobby);

    EXPECT_FALSE(UIMgr::m_bEnter);
    EXPECT_EQ(g_showCalls, (std::vector<std::string>{"8+", "12-"}));
    NodeRef lobby = FakeLobby::m_This;
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->Parent(), UIMgr::Canvas_Bot());
    EXPECT_EQ(Alpha(*lobby), 1.0f);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Parent(), UIMgr::Canvas_TopMost());

    RunUntil(t0 + 0.1);
    EXPECT_NEAR(Alpha(*old), 0.68f, 1e-4);
    RunUntil(t0 + 0.25);
    EXPECT_EQ(Alpha(*old), 0.0f);
    RunUntil(t0 + 0.4 - kFrame);
    EXPECT_TRUE(old);
    Frames(1);
    EXPECT_FALSE(old);

    RunUntil(t0 + 1);
    EXPECT_EQ(lobby->Parent(), UIMgr::Canvas_Bot());
    EXPECT_EQ(Alpha(*lobby), 1.0f);
}

TEST_F(ScreenManagerTest, AskingForTheCurrentScreenDoesNothing) {
    NodeRef menu = &Lobby::m_This->GetNode();
    size_t topChildren = UIMgr::Canvas_Top()->Children().size();
    AdMob::ShowBanner();
    UIMgr::cmdGoToLobby(0, 0, "", nullptr);
    EXPECT_TRUE(BannerShown()) << "no banner call";
    EXPECT_EQ(BGM().PlayCount(), 1) << "no music restart";
    EXPECT_EQ(UIMgr::Canvas_Top()->Children().size(), topChildren);
    EXPECT_EQ(NodeRef(&Lobby::m_This->GetNode()), menu);

    ShowAndSettle(eUI::CrayonColoringLobby);
    g_showCalls.clear();
    AdMob::HideBanner();
    UIMgr::Show(eUI::CrayonColoringLobby);
    EXPECT_TRUE(g_showCalls.empty());
    EXPECT_FALSE(BannerShown());
}

TEST_F(ScreenManagerTest, IdentifiersOutsideTheTableDoNothing) {
    AdMob::HideBanner();
    for (int id : {-1, 13, 14, 1000}) {
        UIMgr::Show(static_cast<eUI>(id));
        EXPECT_EQ(UIMgr::m_CurUI, eUI::Lobby) << id;
    }
    EXPECT_FALSE(BannerShown());
    Frames(30);
    EXPECT_TRUE(Lobby::m_This);
}

TEST_F(ScreenManagerTest, ReservedScreenWithoutHandlerChangesOnlyTheCurrentScreen) {
    UIMgr::Show(eUI::GameLobby);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::GameLobby);
    EXPECT_TRUE(BannerShown());
    RunUntil(Now() + 1);
    EXPECT_FALSE(Lobby::m_This) << "the main menu was closed all the same";
}

TEST_F(ScreenManagerTest, MusicRestartsOnlyWhenComingBackToTheMainMenu) {
    ShowAndSettle(eUI::CrayonColoringLobby);
    ShowAndSettle(eUI::CrayonColoringStage);
    EXPECT_EQ(BGM().PlayCount(), 1) << "leaving the menu and moving on leave the music alone";
    EXPECT_TRUE(BannerShown());

    UIMgr::Show(eUI::Lobby);
    EXPECT_EQ(BGM().PlayCount(), 2);
    EXPECT_EQ(BGM().clip->Name(), "bgm_mr_clown");
    EXPECT_FALSE(BannerShown());
    ASSERT_TRUE(Lobby::m_This);
    EXPECT_EQ(Lobby::m_This->GetNode().Parent(), UIMgr::Canvas_Top());
    EXPECT_EQ(Lobby::m_This->m_goBottom->Parent(), UIMgr::Canvas_Bot());
    NodeRef stage = UIMgr::m_goUIClose;
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->Parent(), UIMgr::Canvas_TopMost()) << "the stage fades out above the menu";
}

TEST_F(ScreenManagerTest, LeftMainMenuStaysFullyVisibleFor04SecondsThenBothPartsGo) {
    NodeRef top = &Lobby::m_This->GetNode();
    NodeRef bottom = Lobby::m_This->m_goBottom;
    double t0 = Now();
    UIMgr::Show(eUI::CrayonColoringLobby);
    RunUntil(t0 + 0.4 - kFrame);
    ASSERT_TRUE(top);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(top->Parent(), UIMgr::Canvas_Top());
    EXPECT_EQ(bottom->Parent(), UIMgr::Canvas_Bot());
    EXPECT_EQ(Alpha(*top), 1.0f);
    EXPECT_EQ(Alpha(*bottom), 1.0f);
    Frames(1);
    EXPECT_FALSE(top);
    EXPECT_FALSE(bottom);
    EXPECT_FALSE(Lobby::m_This);
}

// Two screen changes less than 0.5 s apart: each sequence acts on its own screen, so at the end exactly the
// screen shown last is left, on Canvas_Bot.
struct OverlapCase {
    const char* name;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
    std::vector<eUI> settled;  // shown and let settle first
    eUI first, second;
    double gap;
};

class ScreenOverlapTest : public ScreenManagerTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ScreenOverlapTest, OnlyTheNewestScreenIsLeft) {
    const OverlapCase& c = GetParam();
    for (eUI ui : c.settled) ShowAndSettle(ui);
    double t0 = Now();
    UIMgr::Show(c.first);
    RunUntil(t0 + c.gap);
    UIMgr::Show(c.second);
    NodeRef newest = c.second == eUI::CrayonColoringLobby ? FakeLobby::m_This : FakeStage::m_This;
    ASSERT_TRUE(newest);
    RunUntil(t0 + 2);
    EXPECT_TRUE(newest);
    EXPECT_EQ(newest->Parent(), UIMgr::Canvas_Bot());
    EXPECT_EQ(Alpha(*newest), 1.0f);
    EXPECT_EQ(UIMgr::m_CurUI, c.second);
    EXPECT_FALSE(Lobby::m_This);
    EXPECT_EQ(UIMgr::Canvas_Bot()->Children().size(), 1u) << "no older screen left behind";
    EXPECT_TRUE(UIMgr::Canvas_TopMost()->Children().empty());
    EXPECT_FALSE(UIMgr::m_goUIOpen);
    EXPECT_FALSE(UIMgr::m_goUIClose);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ScreenOverlapTest,
    ::testing::Values(
        OverlapCase{"MenuToLobbyToStage", {}, eUI::CrayonColoringLobby, eUI::CrayonColoringStage, 0.1},
        OverlapCase{"StageBackToLobbyThenStageAgain",
                    {eUI::CrayonColoringLobby, eUI::CrayonColoringStage},
                    eUI::CrayonColoringLobby,
                    eUI::CrayonColoringStage,
                    0.2},
        OverlapCase{"LobbyToStageThenBackWithin04",
                    {eUI::CrayonColoringLobby},
                    eUI::CrayonColoringStage,
                    eUI::CrayonColoringLobby,
                    0.3},
        OverlapCase{"LobbyToStageThenBackAfter04",
                    {eUI::CrayonColoringLobby},
                    eUI::CrayonColoringStage,
                    eUI::CrayonColoringLobby,
                    0.45}),
    [](const auto& info) { return std::string(info.param.name); });

// A screen takes presses from the frame after it was shown, and none from the moment its close starts.
TEST_F(ScreenManagerTest, AScreenTakesInputFromTheFrameAfterItsOpeningUntilItsCloseStarts) {
    UIMgr::Show(eUI::CrayonColoringLobby);
    NodeRef lobby = FakeLobby::m_This;
    ASSERT_TRUE(lobby);
    EXPECT_TRUE(TakesInput(*lobby));
    EXPECT_FALSE(TakesPressNow(*lobby)) << "a press of this frame was made before it showed";
    Node& menu = Lobby::m_This->GetNode();
    EXPECT_FALSE(TakesInput(menu)) << "the menu is leaving";
    EXPECT_FALSE(TakesInput(*Lobby::m_This->m_goBottom));
    Frames(1);
    EXPECT_TRUE(TakesPressNow(*lobby));

    RunUntil(Now() + 1);
    UIMgr::Show(eUI::CrayonColoringStage);
    EXPECT_FALSE(TakesInput(*lobby)) << "closing, though it stays 0.4 s";
    EXPECT_TRUE(lobby);
    EXPECT_TRUE(TakesInput(*FakeStage::m_This));

    RunUntil(Now() + 1);
    UIMgr::Show(eUI::Lobby);
    ASSERT_TRUE(Lobby::m_This);
    EXPECT_TRUE(TakesInput(Lobby::m_This->GetNode()));
    EXPECT_FALSE(TakesPressNow(Lobby::m_This->GetNode()));
    Frames(1);
    EXPECT_TRUE(TakesPressNow(Lobby::m_This->GetNode()));
    EXPECT_TRUE(TakesPressNow(*Lobby::m_This->m_goBottom));
}

// Back within 0.5 s of a forward change: the screen going away fades out above the one shown, and the end
// of its own opening does not move it under the others in mid-fade.
struct BackCase {
    const char* name;
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }
    bool fromLobby;  // lobby to stage and back; else the main menu to the lobby and back
    double gap;
};
class BackSoonAfterForwardTest : public ScreenManagerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackSoonAfterForwardTest, TheClosingScreenStaysAboveUntilItIsGone) {
    const BackCase& c = GetParam();
    if (c.fromLobby) ShowAndSettle(eUI::CrayonColoringLobby);
    double t0 = Now();
    UIMgr::Show(c.fromLobby ? eUI::CrayonColoringStage : eUI::CrayonColoringLobby);
    NodeRef leaving = c.fromLobby ? FakeStage::m_This : FakeLobby::m_This;
    ASSERT_TRUE(leaving);
    RunUntil(t0 + c.gap);
    UIMgr::Show(c.fromLobby ? eUI::CrayonColoringLobby : eUI::Lobby);
    double closed = Now();
    while (leaving) {
        EXPECT_EQ(leaving->Parent(), UIMgr::Canvas_TopMost()) << "at " << Now() - t0;
        Frames(1);
    }
    EXPECT_NEAR(Now() - closed, 0.4, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Changes, BackSoonAfterForwardTest,
                         ::testing::Values(BackCase{"StageBackToLobbyAfter03", true, 0.3},
                                           BackCase{"StageBackToLobbyAfter045", true, 0.45},
                                           BackCase{"LobbyBackToMenuAfter03", false, 0.3},
                                           BackCase{"LobbyBackToMenuAfter02", false, 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenManagerTest, MenuShownAgainWhileItsRemovalIsPendingStays) {
    NodeRef top = &Lobby::m_This->GetNode();
    double t0 = Now();
    UIMgr::Show(eUI::CrayonColoringLobby);
    RunUntil(t0 + 0.2);
    UIMgr::Show(eUI::Lobby);
    RunUntil(t0 + 1);
    ASSERT_TRUE(Lobby::m_This);
    EXPECT_TRUE(Lobby::m_This->m_goBottom);
    EXPECT_EQ(UIMgr::Canvas_Top()->Children().size(), 1u);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::Lobby);
    EXPECT_FALSE(FakeLobby::m_This);
    EXPECT_EQ(BGM().PlayCount(), 2);

    // A later departure still removes it, once.
    double t1 = Now();
    UIMgr::Show(eUI::CrayonColoringLobby);
    RunUntil(t1 + 0.4);
    EXPECT_FALSE(Lobby::m_This);
    EXPECT_FALSE(top);
}

}  // namespace
