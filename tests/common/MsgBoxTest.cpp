#include <gtest/gtest.h>

#include <string>

#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/lobby/CCLobbyItem.h"
#include "coloring/stage/CCStage.h"
#include "common/AdMob.h"
#include "common/MsgBox.h"
#include "platform/os/Log.h"
#include "platform/ui/Graphic.h"
#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

class MsgBoxTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MsgBox::ResetClassState();
        StartApp();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        RunUntil(Now() + 1);
    }
    void Command(eCmd c) { Cmd::aCmdEvent[static_cast<size_t>(c)](0, 0, "", nullptr); }
    float Alpha() const { return MsgBox::m_This->GetNode().GetComponent<OpacityGroup>()->alpha; }
    float FormScale() const { return MsgBox::m_This->goUIForm->localScale.x; }
    // The texture the box's tile shows as its line drawing.
    const Texture* TileLine() const {
        auto* tile = MsgBox::m_This->m_CCLobbyItem->GetComponent<CCLobbyItem>();
        if (!tile) return nullptr;
        auto& line = tile->m_utLine;
        return line && line->GetNode().ActiveSelf() ? line->GetTexture().get() : nullptr;
    }
};

TEST_F(MsgBoxTest, EnteringALockedPictureOpensTheBoxWithItsTileAboveTheLobby) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    ASSERT_TRUE(MsgBox::m_This);
    EXPECT_EQ(MsgBox::m_eType, eMsgBox::MT_UnlockPicture);
    EXPECT_EQ(MsgBox::m_nVal_0, 12);
    EXPECT_EQ(CCStage::m_nCurStageIdx, 12);
    EXPECT_EQ(MsgBox::m_This->GetNode().Parent(), UIMgr::Canvas_TopMost());
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby);
    ASSERT_NE(TileLine(), nullptr);
    EXPECT_EQ(TileLine(), Drawings::thumbLine.Find(12).get());

    // It grows and fades in together over 0.25 s.
    EXPECT_FLOAT_EQ(FormScale(), 0.7f);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    double t0 = Now();
    RunUntil(t0 + 0.25);
    EXPECT_FLOAT_EQ(FormScale(), 1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(MsgBoxTest, BackdropCatchesPressesOutsideTheBox) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    RunUntil(Now() + 0.5);
    // Near the bottom-left corner, below the box: a free picture's tile lies under the backdrop there.
    Tap(Vec2{40, 100});
    RunUntil(Now() + 1);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby);
    EXPECT_EQ(CCStage::m_nCurStageIdx, 12);
}

struct SecondOpenCase {
    const char* name;
    bool closing;
};
class MsgBoxSecondOpenTest : public MsgBoxTest, public ::testing::WithParamInterface<SecondOpenCase> {};

TEST_P(MsgBoxSecondOpenTest, SecondLockedPictureOpensNoSecondBox) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    Ref<MsgBox> first = MsgBox::m_This;
    if (GetParam().closing) {
        Command(eCmd::MB_CloseMsgBox);
        RunUntil(Now() + 0.3);
        ASSERT_TRUE(MsgBox::m_This) << "still closing";
    }
    size_t panels = UIMgr::Canvas_TopMost()->Children().size();
    CCStage::cmdEnterStage(20, 0, "", nullptr);
    EXPECT_EQ(MsgBox::m_This, first);
    EXPECT_EQ(UIMgr::Canvas_TopMost()->Children().size(), panels);
    EXPECT_EQ(MsgBox::m_nVal_0, 12);
    EXPECT_EQ(CCStage::m_nCurStageIdx, 12) << "a tile behind the box changes nothing";
}

// A free picture's tile whose press animation ends while the box is open, opening or closing opens no
// stage under it.
TEST_P(MsgBoxSecondOpenTest, FreePictureOpensNoStageBehindTheBox) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    if (GetParam().closing) {
        Command(eCmd::MB_CloseMsgBox);
        RunUntil(Now() + 0.3);
        ASSERT_TRUE(MsgBox::m_This) << "still closing";
    }
    CCStage::cmdEnterStage(0, 0, "", nullptr);
    RunUntil(Now() + 0.05);
    EXPECT_FALSE(CCStage::m_This);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby);
    EXPECT_EQ(CCStage::m_nCurStageIdx, 12);
    if (!GetParam().closing) Command(eCmd::MB_CloseMsgBox);
    RunUntil(Now() + 1);
    ASSERT_FALSE(MsgBox::m_This);
    CCStage::cmdEnterStage(0, 0, "", nullptr);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage) << "once the box is gone, the tile opens its picture";
}

INSTANTIATE_TEST_SUITE_P(States, MsgBoxSecondOpenTest,
                         ::testing::Values(SecondOpenCase{"Open", false}, SecondOpenCase{"Closing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MsgBoxTest, CloseShrinksAndFadesThenDestroysAt04AndChangesNothingElse) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    RunUntil(Now() + 0.5);
    auto unlocks = CCLobby::Unlocks;
    Ref<MsgBox> box = MsgBox::m_This;
    double t0 = Now();
    Command(eCmd::MB_CloseMsgBox);
    RunUntil(t0 + 0.25);
    EXPECT_FLOAT_EQ(FormScale(), 0.7f);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    RunUntil(t0 + 0.4 - kFrame);
    EXPECT_TRUE(box);
    EXPECT_TRUE(MsgBox::m_This);
    Frames(1);
    EXPECT_FALSE(box);
    EXPECT_FALSE(MsgBox::m_This);
    EXPECT_EQ(CCLobby::Unlocks, unlocks);
    EXPECT_FALSE(Prefs().HasKey("STAGE_UNLOCK"));
    EXPECT_EQ(CCStage::m_nCurStageIdx, 12);
    EXPECT_EQ(MsgBox::m_eType, eMsgBox::MT_UnlockPicture) << "kept after the close";
    EXPECT_EQ(MsgBox::m_nVal_0, 12);

    Command(eCmd::MB_CloseMsgBox);  // without a box: nothing
    RunUntil(Now() + 1);
    EXPECT_FALSE(MsgBox::m_This);
}

TEST_F(MsgBoxTest, OpenMsgBoxAfterACloseReopensTheSamePicture) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    Command(eCmd::MB_CloseMsgBox);
    RunUntil(Now() + 1);
    ASSERT_FALSE(MsgBox::m_This);
    Command(eCmd::MB_OpenMsgBox);
    ASSERT_TRUE(MsgBox::m_This);
    EXPECT_EQ(TileLine(), Drawings::thumbLine.Find(12).get());
    EXPECT_FLOAT_EQ(FormScale(), 0.7f) << "animated in again";
}

TEST_F(MsgBoxTest, ShowOnAnOpenBoxRefreshesItWithoutAnimation) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    RunUntil(Now() + 0.5);
    Ref<MsgBox> box = MsgBox::m_This;
    MsgBox::m_nVal_0 = 30;  // as no command can, to see the refresh
    MsgBox::Show(true);
    EXPECT_EQ(MsgBox::m_This, box);
    EXPECT_FLOAT_EQ(FormScale(), 1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(TileLine(), Drawings::thumbLine.Find(30).get());
}

TEST_F(MsgBoxTest, BeforeAnyOpenTheBoxOpensEmptyAndItsConfirmDoesNothing) {
    ScopedLogCapture log;
    Command(eCmd::MB_OK);
    EXPECT_FALSE(MsgBox::m_This);
    Command(eCmd::MB_OpenMsgBox);
    ASSERT_TRUE(MsgBox::m_This);
    EXPECT_EQ(TileLine(), nullptr) << "the tile as the template has it";
    Command(eCmd::MB_OK);
    EXPECT_TRUE(log.Lines().empty()) << "no advert asked for";
}

TEST_F(MsgBoxTest, ConfirmWithoutAReadyAdvertLeavesTheBoxOpenAndChangesNothing) {
    CCStage::cmdEnterStage(12, 0, "", nullptr);
    ScopedLogCapture log;
    Command(eCmd::MB_OK);
    RunUntil(Now() + 1);
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet"));
    EXPECT_TRUE(MsgBox::m_This);
    EXPECT_FALSE(CCLobby::m_This->m_goCmdMask->ActiveSelf());
    EXPECT_EQ(CCLobby::Unlocks[12], 0);
}

}  // namespace
