/*
 * Starts the app through the fixture and checks the main menu by its nodes, its sound icon and the
 * links it opens. The icon and the advert area are brought up to date by Lobby::Show and
 * Lobby::UpdateUI, so the tests change the state first, call one of these and then look. Stored
 * preferences have to be set before StartApp, because they are read while the app starts.
 */
#include "app/Lobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/Build.h"
#include "app/shell/Cmd.h"
#include "app/shell/Config.h"
#include "app/shell/UIMgr.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/os/Url.h"
#include "tests/support/AppFixture.h"

using namespace platform;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kGrey{0.8f, 0.8f, 0.8f, 1};

class LobbyTest : public AppFixture {
protected:
    // Dereferences without a check, so it may be used only after StartApp and while the menu
    // exists.
    Lobby& Menu() { return *Lobby::m_This; }
    Color IconColor() { return Menu().m_imgToggleSound->color; }
};

TEST_F(LobbyTest, ShowingTheMenuAgainOnlyRefreshesIt) {
    StartApp();
    Node* top = &Menu().GetNode();
    Node* bottom = Menu().m_goBottom.Get();
    // The icon starts out white, so a grey one at the end can only come from a refresh.
    Sound::Volume_BGM(0);
    Lobby::Show(true);
    Lobby::Show(true);
    EXPECT_EQ(&Menu().GetNode(), top);
    EXPECT_EQ(Menu().m_goBottom.Get(), bottom);
    // A second menu would show up here as an extra child, even if m_This still pointed to the
    // first.
    EXPECT_EQ(UIMgr::Canvas_Top()->Children().size(), 1u);
    EXPECT_EQ(UIMgr::Canvas_Bot()->Children().size(), 1u);
    EXPECT_EQ(IconColor(), kGrey) << "the second show refreshed the icon";
}

TEST_F(LobbyTest, SoundIconIsGreyOnlyWhenTheMusicVolumeIsExactlyZero) {
    StartApp();
    EXPECT_EQ(IconColor(), kWhite);
    struct Case {
        float volume;
        bool on;
        Color expected;
    };
    // The switch has no say: 0.6 switched off stays white, 0 switched on is grey. 0.001 rules out
    // a threshold or rounding. Going back to grey and then to white shows that the icon follows in
    // both directions.
    for (const Case& c : {Case{0, true, kGrey}, Case{0.6f, false, kWhite}, Case{0.001f, true, kWhite},
                          Case{0, false, kGrey}, Case{1, true, kWhite}}) {
        Sound::Volume_BGM(c.volume);
        Sound::Switch_BGM(c.on);
        Lobby::UpdateUI();
        EXPECT_EQ(IconColor(), c.expected) << "volume " << c.volume << ", switch " << c.on;
    }
}

TEST_F(LobbyTest, StoredMusicVolumeOfZeroShowsAGreyIconFromTheStart) {
    // The key exists before the sound manager wakes, so the scene's volume is not stored as the
    // default.
    Prefs().SetFloat("SOUND_BGM_VOLUME", 0);
    StartApp();
    EXPECT_EQ(IconColor(), kGrey);
}

TEST_F(LobbyTest, IconIsNotRefreshedWhileTheMenuStaysOnScreen) {
    StartApp();
    Sound::Volume_BGM(0);
    Frames(30);
    EXPECT_EQ(IconColor(), kWhite);
}

// No frames are run after the start, so an effect that began empty would fail the count.
TEST_F(LobbyTest, ParticleEffectIsInFullFlowOnTheFirstFrame) {
    StartApp();
    ASSERT_TRUE(Menu().m_Effect);
    EXPECT_TRUE(Menu().m_Effect->Playing());
    // 5 s at 2.2 particles a second with lifetimes of about 11 s: about 11 particles, none expired.
    EXPECT_GE(Menu().m_Effect->ParticleCount(), 10u);
}

TEST_F(LobbyTest, EveryParticleEffectOfTheMenuPlays) {
    StartApp();
    std::vector<ParticleEffect*> effects;
    Menu().GetNode().GetComponentsInChildren(effects, false);
    // The bottom part is a tree of its own, so it is searched separately into the same list.
    if (Node* bottom = Menu().m_goBottom.Get()) bottom->GetComponentsInChildren(effects, false);
    ASSERT_GE(effects.size(), 2u) << "the menu's own effect and the confetti";
    Frames(120);  // two seconds: time for a first particle at the slowest rate
    for (ParticleEffect* effect : effects) {
        EXPECT_TRUE(effect->Playing()) << effect->GetNode().Name();
        EXPECT_GT(effect->ParticleCount(), 0u) << effect->GetNode().Name();
    }
}

TEST_F(LobbyTest, AdvertAreaIsShownOnAndroid) {
    // Ties the test to the Android build: for another platform it stops compiling instead of
    // failing at run time.
    static_assert(Build::Platform == ePlatform::Android);
    StartApp();
    ASSERT_TRUE(Menu().m_goAD);
    EXPECT_TRUE(Menu().m_goAD->ActiveSelf());
    // Hidden by hand, so that the last check proves UpdateUI shows the area and does not just find
    // it as the scene left it.
    Menu().m_goAD->SetActive(false);
    Lobby::UpdateUI();
    EXPECT_TRUE(Menu().m_goAD->ActiveSelf());
}

TEST_F(LobbyTest, SisterAppButtonsOpenTheTwoConfiguredLinks) {
    std::vector<std::string> opened;
    // Records the links in order instead of opening them; true tells the caller that the opening
    // worked.
    UrlOpener previous = SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    StartApp();
    Node* ad = Menu().m_goAD.Get();
    ASSERT_NE(ad, nullptr);
    for (const char* name : {"App0", "App1"}) {
        Node* button = ad->Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_NE(button->GetComponent<Cmd>(), nullptr) << name;
        button->GetComponent<Cmd>()->OnClick();
    }
    // An index beyond the two apps falls to the second link, which is why that link is expected
    // twice.
    UIMgr::cmdOpenURL(7, 0, "", nullptr);
    SetUrlOpener(previous);
    EXPECT_EQ(opened,
              (std::vector<std::string>{Config::Current().sisterAppUrl0, Config::Current().sisterAppUrl1,
                                        Config::Current().sisterAppUrl1}));
    EXPECT_NE(Config::Current().sisterAppUrl0, Config::Current().sisterAppUrl1);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(Config::Current().sisterAppUrl0.rfind("market://details?id=", 0), 0u);
}

TEST_F(LobbyTest, ClosingWithoutAMenuDoesNothing) {
    StartApp();
    Lobby::Show(false);
    RunUntil(Now() + 0.5);
    EXPECT_FALSE(Lobby::m_This);
    // With the menu gone, these calls have nothing to act on; getting past them without a crash is
    // the check.
    Lobby::Show(false);
    Lobby::UpdateUI();
    RunUntil(Now() + 0.5);
    Lobby::Show(true);
    ASSERT_TRUE(Lobby::m_This) << "a new menu after the old one is gone";
    EXPECT_EQ(UIMgr::Canvas_Top()->Children().size(), 1u);
}

}  // namespace
