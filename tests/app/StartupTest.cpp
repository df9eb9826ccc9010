#include <gtest/gtest.h>

#include "app/Lobby.h"
#include "app/Main.h"
#include "app/shell/Cmd.h"
#include "app/shell/UIMgr.h"
#include "coloring/drawings/CrayonColoringTbl.h"
#include "sound/Option.h"
#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, NothingIsShownBeforeTheFirstFrame) {
    m_app = std::make_unique<App>(CZ_RESOURCES_DIR);
    ASSERT_TRUE(m_app->LoadScene());
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CNT);
    EXPECT_FALSE(Lobby::m_This);
    EXPECT_EQ(Cmd::aCmdEvent[static_cast<size_t>(eCmd::GoToLobby)], nullptr);
    EXPECT_FALSE(Prefs().HasKey("USER_GOLD"));
    // The managers registered themselves when the scene's components were created.
    EXPECT_NE(Main::Instance(), nullptr);
    EXPECT_NE(UIMgr::Instance(), nullptr);
    EXPECT_NE(Sound::Instance(), nullptr);
    EXPECT_EQ(Main::CurLanguage(), eLanguage::Korea);
}

TEST_F(StartupTest, FirstFrameShowsTheMainMenuOnItsTwoLayers) {
    StartApp();
    EXPECT_EQ(UIMgr::m_CurUI, eUI::Lobby);
    EXPECT_FALSE(UIMgr::m_bEnter) << "the first change, from no screen, counts as backward";
    ASSERT_TRUE(Lobby::m_This);
    EXPECT_EQ(Lobby::m_This->GetNode().Parent(), UIMgr::Canvas_Top());
    ASSERT_TRUE(Lobby::m_This->m_goBottom);
    EXPECT_EQ(Lobby::m_This->m_goBottom->Parent(), UIMgr::Canvas_Bot());
    // The menu does not use the manager's opening sequence, and no panel is open.
    EXPECT_FALSE(UIMgr::m_goUIOpen);
    EXPECT_TRUE(UIMgr::Canvas_TopMost()->Children().empty());
    EXPECT_FALSE(Option::m_This);
}

TEST_F(StartupTest, FirstFrameStartsTheMenuMusicOnceAndHidesTheBanner) {
    StartApp();
    ASSERT_NE(BGM().clip, nullptr);
    EXPECT_EQ(BGM().clip->Name(), "bgm_mr_clown");
    EXPECT_EQ(BGM().PlayCount(), 1);
    EXPECT_TRUE(BGM().Playing());
    EXPECT_FALSE(BannerShown());
    // Later frames start nothing again.
    Frames(60);
    EXPECT_EQ(BGM().PlayCount(), 1);
    EXPECT_FALSE(BannerShown());
}

TEST_F(StartupTest, FirstFrameBuildsTheCatalogueAndTheCommandTable) {
    StartApp();
    EXPECT_EQ(CrayonColoringTbl::m_List.size(), 80u);
    auto handler = [](eCmd c) { return Cmd::aCmdEvent[static_cast<size_t>(c)]; };
    EXPECT_EQ(handler(eCmd::GoToLobby), &UIMgr::cmdGoToLobby);
    EXPECT_EQ(handler(eCmd::OP_OpenURL), &UIMgr::cmdOpenURL);
    EXPECT_EQ(handler(eCmd::OP_OpenOption), &Option::cmdOpenOption);
    EXPECT_EQ(handler(eCmd::OP_CloseOption), &Option::cmdCloseOption);
    EXPECT_EQ(handler(eCmd::OP_ToggleMasterSound), &Option::cmdToggleMasterSound);
    EXPECT_EQ(handler(eCmd::OP_ToggleVoiceSound), &Option::cmdToggleVoiceSound);
    EXPECT_EQ(handler(eCmd::OP_ToggleEffectSound), &Option::cmdToggleEffectSound);
    EXPECT_EQ(handler(eCmd::OP_ToggleBGMSound), &Option::cmdToggleBGMSound);
}

TEST_F(StartupTest, FirstFrameWritesTheProfileAndSoundDefaults) {
    StartApp();
    EXPECT_EQ(Prefs().KindOf("USER_GOLD"), "int");
    EXPECT_EQ(Prefs().GetInt("USER_GOLD"), 30);
    EXPECT_EQ(Prefs().GetInt("USER_STAGE_LEVEL_0", -1), 0);
    EXPECT_EQ(Prefs().GetInt("USER_STAGE_LEVEL_1", -1), 0);
    EXPECT_FALSE(Prefs().HasKey("USER_STAGE_LEVEL"));
    EXPECT_EQ(Prefs().KindOf("SOUND_BGM_VOLUME"), "float");
}

}  // namespace
