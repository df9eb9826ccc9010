#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/Build.h"
#include "app/shell/Config.h"
#include "app/shell/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/stage/CCStage.h"
#include "common/AdMob.h"
#include "common/MsgBox.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/os/Log.h"
#include "tests/support/AppFixture.h"

using namespace platform;
using namespace platform::ads;

namespace {

// An SDK that records the wrapper's calls; tests raise its events themselves, from another thread.
struct FakeSdk : AdsSdk {
    struct Banner : BannerView {
        FakeSdk* sdk;
        bool shown = false;
        void Load(const AdRequest& r) override {
            sdk->log.push_back(r.IsPlain() ? "banner load" : "banner load?");
        }
        void Show() override { shown = true; }
        void Hide() override { shown = false; }
        void Destroy() override { sdk->log.push_back("banner destroy"); }
    };
    struct Rewarded : RewardedAd {
        FakeSdk* sdk;
        bool loaded = false, failed = false;
        void Load(const AdRequest& r) override {
            sdk->log.push_back(r.IsPlain() ? "rewarded load" : "rewarded load?");
        }
        bool IsLoaded() const override { return loaded; }
        bool LoadFailed() const override { return failed; }
        void Show() override { sdk->log.push_back("rewarded show"); }
    };

    void Initialize(std::function<void(const InitResult&)> done) override {
        log.push_back(done ? "initialize" : "initialize?");
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size,
                                                 AdPosition pos) override {
        log.push_back("banner " + unit + " " + std::to_string(size.width) + "x" +
                      std::to_string(size.height) + (pos == AdPosition::Bottom ? " bottom" : " top"));
        banner = std::make_shared<Banner>();
        banner->sdk = this;
        return banner;
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unit) override {
        log.push_back("rewarded " + unit);
        rewarded = std::make_shared<Rewarded>();
        rewarded->sdk = this;
        return rewarded;
    }

    std::vector<std::string> log;
    std::shared_ptr<Banner> banner;
    std::shared_ptr<Rewarded> rewarded;
};

// Raises on a thread of its own, as the SDK would, and waits for it.
template <class F>
void OnOtherThread(F f) {
    std::thread t(f);
    t.join();
}

class AdMobTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AdsSdk::SetCurrent(&m_fake);
        MsgBox::ResetClassState();
        StartApp();
        m_startLog = m_fake.log;
        m_fake.log.clear();
    }
    void EnterLobby() {
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        RunUntil(Now() + 1);
    }
    // Enters locked picture 9 from the lobby and confirms, with an advert that has loaded.
    void ConfirmWithLoadedAdvert() {
        EnterLobby();
        CCStage::cmdEnterStage(9, 0, "", nullptr);
        ASSERT_TRUE(MsgBox::m_This);
        m_fake.rewarded->loaded = true;
        MsgBox::cmdOK(0, 0, "", nullptr);
    }
    bool MaskUp() const { return CCLobby::m_This && CCLobby::m_This->m_goCmdMask->ActiveSelf(); }
    bool LockShown(int n) const { return CCLobby::m_This->aItem[n]->m_goUnlock->ActiveSelf(); }
    void RaiseReward(std::shared_ptr<FakeSdk::Rewarded> ad) {
        OnOtherThread([ad] { ad->RewardEarned.Raise(ad, Reward{"picture", 1}); });
    }
    void RaiseClosed(std::shared_ptr<FakeSdk::Rewarded> ad) {
        OnOtherThread([ad] { ad->Closed.Raise(ad, {}); });
    }

    FakeSdk m_fake;
    std::vector<std::string> m_startLog;
};

TEST_F(AdMobTest, StartInitialisesThenLoadsTheRewardedAdvertThenRequestsTheBottomBanner) {
    EXPECT_EQ(m_startLog,
              (std::vector<std::string>{"initialize", "rewarded crayonzoo-rewarded-android", "rewarded load",
                                        "banner crayonzoo-banner-android 320x50 bottom", "banner load"}));
    EXPECT_EQ(m_fake.rewarded->RewardEarned.Subscribers(), 1u);
    EXPECT_EQ(m_fake.rewarded->Closed.Subscribers(), 1u);
    for (auto* e : {&m_fake.banner->Loaded, &m_fake.banner->Opening, &m_fake.banner->Closed})
        EXPECT_EQ(e->Subscribers(), 1u);
    EXPECT_EQ(m_fake.banner->FailedToLoad.Subscribers(), 1u);
    EXPECT_FALSE(m_fake.banner->shown);
}

TEST_F(AdMobTest, AdvertsAreThoseOfThePlatformTheAppIsBuiltFor) {
    const Config& config = Config::Current();
    struct Case {
        ePlatform platform;
        const std::string& banner;
        const std::string& rewarded;
    };
    for (const Case& c : {Case{ePlatform::Android, config.bannerIdAndroid, config.rewardedIdAndroid},
                          Case{ePlatform::iOS, config.bannerIdIos, config.rewardedIdIos}}) {
        EXPECT_EQ(AdMob::BannerId(c.platform), c.banner);
        EXPECT_EQ(AdMob::RewardedAdId(c.platform), c.rewarded);
    }
    EXPECT_NE(config.bannerIdAndroid, config.bannerIdIos);
    EXPECT_NE(config.rewardedIdAndroid, config.rewardedIdIos);
    // The ones asked for at start-up follow the same platform as the rest of the build.
    EXPECT_EQ(m_startLog.at(1), "rewarded " + AdMob::RewardedAdId(Build::Platform));
    EXPECT_EQ(m_startLog.at(3), "banner " + AdMob::BannerId(Build::Platform) + " 320x50 bottom");
}

TEST_F(AdMobTest, BannerShowsOnTheLobbyAndTheStageAndHidesOnTheMainMenu) {
    EnterLobby();
    EXPECT_TRUE(m_fake.banner->shown);
    UIMgr::Show(eUI::Lobby);
    EXPECT_FALSE(m_fake.banner->shown);
    RunUntil(Now() + 1);
    UIMgr::Show(eUI::CrayonColoringStage);
    EXPECT_TRUE(m_fake.banner->shown);
}

TEST_F(AdMobTest, BannerLoadHidesItAtTheNextFrameUntilTheNextScreenChange) {
    EnterLobby();
    ScopedLogCapture log;
    auto banner = m_fake.banner;
    OnOtherThread([banner] { banner->Loaded.Raise(banner, {}); });
    EXPECT_TRUE(banner->shown) << "handled on the main loop, not on the SDK's thread";
    Frames(1);
    EXPECT_FALSE(banner->shown);
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
    RunUntil(Now() + 1);
    EXPECT_FALSE(banner->shown);
    CCStage::cmdEnterStage(0, 0, "", nullptr);
    EXPECT_TRUE(banner->shown);
}

struct BannerEventCase {
    const char* name;
    std::function<void(std::shared_ptr<BannerView>)> raise;
    const char* line;
};

TEST_F(AdMobTest, OtherBannerEventsOnlyLogTheirLine) {
    const BannerEventCase cases[] = {
        {"failed with error",
         [](auto b) {
             b->FailedToLoad.Raise(b, {AdError{2, "Network error"}});
         },
         "HandleFailedToReceiveAd event received with message: Network error (code 2)"},
        {"failed without error", [](auto b) { b->FailedToLoad.Raise(b, {}); },
         "HandleFailedToReceiveAd event received with message: "},
        {"opening", [](auto b) { b->Opening.Raise(b, {}); }, "HandleAdOpened event received"},
        {"closed", [](auto b) { b->Closed.Raise(b, {}); }, "HandleAdClosed event received"},
    };
    EnterLobby();
    for (const auto& c : cases) {
        ScopedLogCapture log;
        std::shared_ptr<BannerView> banner = m_fake.banner;
        OnOtherThread([&] { c.raise(banner); });
        Frames(1);
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].first, LogLevel::Info) << c.name;
        EXPECT_EQ(log.Lines()[0].second, c.line) << c.name;
        EXPECT_TRUE(m_fake.banner->shown) << c.name;
    }
    EXPECT_EQ(m_fake.log, std::vector<std::string>{}) << "no retry";
}

TEST_F(AdMobTest, ConfirmBeforeTheFirstLoadOnlyLogs) {
    EnterLobby();
    CCStage::cmdEnterStage(9, 0, "", nullptr);
    ScopedLogCapture log;
    MsgBox::cmdOK(0, 0, "", nullptr);
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet"));
    EXPECT_EQ(m_fake.log, std::vector<std::string>{}) << "nothing shown, nothing loaded";
    EXPECT_FALSE(MaskUp());
    RunUntil(Now() + 1);
    EXPECT_TRUE(MsgBox::m_This) << "the box stays open";

    m_fake.rewarded->loaded = true;
    MsgBox::cmdOK(0, 0, "", nullptr);
    EXPECT_EQ(m_fake.log, std::vector<std::string>{"rewarded show"}) << "a later confirm plays it";
}

TEST_F(AdMobTest, ConfirmWithALoadedAdvertShowsItAndRaisesTheMaskAtOnce) {
    ConfirmWithLoadedAdvert();
    EXPECT_EQ(m_fake.log, std::vector<std::string>{"rewarded show"});
    EXPECT_TRUE(MaskUp());
    RunUntil(Now() + 1);
    EXPECT_TRUE(MsgBox::m_This) << "the box stays open behind the advert";
    EXPECT_TRUE(LockShown(9));
}

TEST_F(AdMobTest, ConfirmAfterAFailedLoadLogsAndStartsAFreshLoad) {
    EnterLobby();
    CCStage::cmdEnterStage(9, 0, "", nullptr);
    auto failed = m_fake.rewarded;
    failed->failed = true;
    ScopedLogCapture log;
    MsgBox::cmdOK(0, 0, "", nullptr);
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet"));
    EXPECT_EQ(m_fake.log, (std::vector<std::string>{"rewarded crayonzoo-rewarded-android", "rewarded load"}));
    EXPECT_NE(AdMob::rewardedAd, failed);
    EXPECT_EQ(m_fake.rewarded->RewardEarned.Subscribers(), 1u);
    EXPECT_FALSE(MaskUp());
    EXPECT_TRUE(MsgBox::m_This);
}

struct OrderCase {
    const char* name;
    bool rewardFirst;
};
class AdMobOrderTest : public AdMobTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AdMobOrderTest, RewardAndCloseEachDoTheirOwnWork) {
    ConfirmWithLoadedAdvert();
    auto shown = m_fake.rewarded;
    m_fake.log.clear();
    ScopedLogCapture log;
    if (GetParam().rewardFirst) RaiseReward(shown);
    RaiseClosed(shown);
    if (!GetParam().rewardFirst) RaiseReward(shown);
    EXPECT_TRUE(MaskUp()) << "nothing happens off the main loop";
    EXPECT_TRUE(LockShown(9));

    double t0 = Now();
    Frames(1);
    EXPECT_EQ(CCLobby::Unlocks[9], -1);
    EXPECT_EQ(Prefs().GetString("STAGE_UNLOCK").substr(0, 20), "-1,-1,-1,-1,-1,-1,0,");
    EXPECT_NE(Prefs().GetString("STAGE_UNLOCK").find(",0,-1,0,"), std::string::npos);
    EXPECT_FALSE(LockShown(9));
    EXPECT_TRUE(LockShown(8));
    EXPECT_FALSE(MaskUp());
    EXPECT_TRUE(log.Contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(m_fake.log, (std::vector<std::string>{"rewarded crayonzoo-rewarded-android", "rewarded load"}));
    EXPECT_NE(AdMob::rewardedAd, shown);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby) << "the stage is not entered";

    ASSERT_TRUE(MsgBox::m_This) << "the box closes by its closing sequence";
    RunUntil(t0 + 0.45);
    EXPECT_FALSE(MsgBox::m_This);
    CCStage::cmdEnterStage(9, 0, "", nullptr);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringStage) << "a further tap enters the picture";
}

INSTANTIATE_TEST_SUITE_P(Orders, AdMobOrderTest,
                         ::testing::Values(OrderCase{"RewardThenClose", true},
                                           OrderCase{"CloseThenReward", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMobTest, CloseWithoutRewardLiftsTheMaskAndLoadsTheNextAdvertOnly) {
    ConfirmWithLoadedAdvert();
    m_fake.log.clear();
    ScopedLogCapture log;
    RaiseClosed(m_fake.rewarded);
    Frames(1);
    EXPECT_FALSE(MaskUp());
    EXPECT_EQ(m_fake.log, (std::vector<std::string>{"rewarded crayonzoo-rewarded-android", "rewarded load"}));
    RunUntil(Now() + 1);
    EXPECT_TRUE(MsgBox::m_This);
    EXPECT_EQ(CCLobby::Unlocks[9], 0);
    EXPECT_TRUE(LockShown(9));
    EXPECT_FALSE(Prefs().HasKey("STAGE_UNLOCK"));
}

// Tiles tapped just before the box opened end their press animation behind it: they neither open a picture
// nor change what the box's advert unlocks.
TEST_F(AdMobTest, RewardUnlocksTheBoxPictureWhateverTheTilesBehindItDid) {
    ConfirmWithLoadedAdvert();
    CCStage::cmdEnterStage(11, 0, "", nullptr);  // locked
    CCStage::cmdEnterStage(0, 0, "", nullptr);   // free
    CCStage::cmdEnterStage(2, 1, "", nullptr);   // free, with reset
    EXPECT_EQ(MsgBox::m_nVal_0, 9);
    EXPECT_EQ(CCStage::m_nCurStageIdx, 9);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby);
    EXPECT_FALSE(CCStage::m_This) << "no stage under the box";
    CCStage::m_nCurStageIdx = 11;  // as no command can now: the reward reads the box
    RaiseReward(m_fake.rewarded);
    Frames(1);
    EXPECT_EQ(CCLobby::Unlocks[9], -1);
    EXPECT_EQ(CCLobby::Unlocks[11], 0);
    RunUntil(Now() + 1);
    EXPECT_EQ(UIMgr::m_CurUI, eUI::CrayonColoringLobby);
    EXPECT_FALSE(CCStage::m_This);
}

struct RewardCase {
    int boxValue;
    bool unlocks;
};
class ADRewardBoxTest : public AdMobTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ADRewardBoxTest, UnlocksTheBoxPictureAndNothingForAValueOutsideTheTable) {
    auto before = CCLobby::Unlocks;
    MsgBox::m_eType = eMsgBox::MT_UnlockPicture;
    MsgBox::m_nVal_0 = GetParam().boxValue;
    CCStage::m_nCurStageIdx = 30;
    CCStage::ADReward();
    EXPECT_EQ(CCStage::m_nCurStageIdx, 30);
    EXPECT_EQ(CCLobby::Unlocks[30], 0);
    auto expected = before;
    if (GetParam().unlocks) expected[GetParam().boxValue] = -1;
    EXPECT_EQ(CCLobby::Unlocks, expected);
    if (GetParam().unlocks) {
        EXPECT_EQ(Prefs().GetString("STAGE_UNLOCK"), PictureLocks::Text());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ADRewardBoxTest,
                         ::testing::Values(RewardCase{-1, false}, RewardCase{80, false},
                                           RewardCase{-2147483647, false}, RewardCase{79, true},
                                           RewardCase{40, true}, RewardCase{6, true}));

TEST_F(AdMobTest, RewardWithoutAnUnlockBoxUnlocksNothing) {
    auto before = CCLobby::Unlocks;
    ASSERT_EQ(MsgBox::m_eType, eMsgBox::CNT);
    CCStage::m_nCurStageIdx = 30;
    CCStage::ADReward();
    EXPECT_EQ(CCLobby::Unlocks, before);
    EXPECT_FALSE(Prefs().HasKey("STAGE_UNLOCK"));
}

}  // namespace

// The wrapper on the simulated SDK, whose loads finish on its own thread 0.1 s after they were asked for.
class AdMobSimulatedTest : public AppFixture {
protected:
    platform::ads::SimulatedSdkOptions AdOptions() const override {
        auto o = AppFixture::AdOptions();
        o.latencySeconds = 0.1;
        return o;
    }
    // Frames until `done` holds, giving the SDK's thread the processor between them; bounded.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            m_app->Step();
            std::this_thread::yield();
        }
        return done();
    }
};

TEST_F(AdMobSimulatedTest, BannerLoadedAtStartUpStaysHiddenOnTheMenuAndShowsInTheLobby) {
    ScopedLogCapture log;
    StartApp();
    auto banner = m_ads->Banners().at(0);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("HandleAdLoaded event received"); }));
    EXPECT_TRUE(banner->Filled());
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(FramesUntil([&] { return AdMob::rewardedAd->IsLoaded(); }));
    CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    EXPECT_TRUE(BannerShown());
    ASSERT_TRUE(banner->Strip());
    EXPECT_TRUE(banner->Strip()->ActiveInHierarchy());
    UIMgr::Show(eUI::Lobby);
    EXPECT_FALSE(BannerShown());
}
