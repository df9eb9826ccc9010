#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/OnMainLoop.h"
#include "platform/ads/RewardedOverlay.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/engine/Engine.h"

using namespace platform;
using namespace platform::ads;

namespace {

// What the SDK raised, seen from its own thread.
struct Raised {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return events.size();
    }
};

class AdsSdkTest : public ::testing::Test {
protected:
    void Make(double fillRate, double latency = 0.5) {
        SimulatedSdkOptions o;
        o.fillRate = fillRate;
        o.latencySeconds = latency;
        o.rewardSeconds = 1;
        o.seed = 7;
        m_sdk = std::make_unique<SimulatedSdk>(o);
    }
    void TearDown() override { m_sdk.reset(); }

    // Frames until `done` holds, giving the SDK's thread the processor between them; false after a bound
    // generous enough for a loaded machine.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            m_engine.Frame();
            std::this_thread::yield();
        }
        return done();
    }
    void RunFor(double seconds) {
        double end = AppTime() + seconds - 1e-9;
        while (AppTime() < end) m_engine.Frame();
    }
    std::shared_ptr<BannerView> Banner() {
        auto b = m_sdk->CreateBannerView("unit-b", AdSize::StandardBanner(), AdPosition::Bottom);
        b->Loaded.Subscribe([this](auto, const EventInfo&) { m_raised.Add("loaded"); });
        b->Opening.Subscribe([this](auto, const EventInfo&) { m_raised.Add("opening"); });
        b->Closed.Subscribe([this](auto, const EventInfo&) { m_raised.Add("closed"); });
        b->FailedToLoad.Subscribe([this](auto, const LoadFailure& a) {
            m_raised.Add("failed: " + (a.error ? a.error->ToString() : std::string()));
        });
        return b;
    }
    std::shared_ptr<RewardedAd> Rewarded() {
        auto r = m_sdk->CreateRewardedAd("unit-r");
        r->RewardEarned.Subscribe([this](auto, const Reward&) { m_raised.Add("reward"); });
        r->Closed.Subscribe([this](auto, const EventInfo&) { m_raised.Add("closed"); });
        return r;
    }

    Engine m_engine;
    std::unique_ptr<SimulatedSdk> m_sdk;
    Raised m_raised;
};

TEST_F(AdsSdkTest, BannerLoadsAfterTheLatencyOnTheSdkThreadAndThenShowsItself) {
    Make(1);
    auto banner = Banner();
    auto* sim = static_cast<SimulatedBannerView*>(banner.get());
    EXPECT_EQ(sim->Size(), AdSize::StandardBanner());
    banner->Load(AdRequest::Default());
    RunFor(0.5 - 1.0 / 60);
    EXPECT_EQ(m_raised.Count(), 0u) << "nothing arrives before the latency has passed";
    EXPECT_FALSE(sim->Shown());
    ASSERT_TRUE(FramesUntil([&] { return sim->Shown(); }));
    ASSERT_TRUE(FramesUntil([&] { return m_raised.Count() == 1; }));
    EXPECT_EQ(m_raised.events[0], "loaded");
    EXPECT_NE(m_raised.threads[0], std::this_thread::get_id());
    ASSERT_TRUE(sim->Strip());
    EXPECT_TRUE(sim->Strip()->ActiveSelf());
    EXPECT_EQ(sim->Strip()->Parent(), &m_engine.GetScene().Root());
    EXPECT_FLOAT_EQ(sim->Strip()->WorldRect().y, -640) << "along the bottom edge";
    EXPECT_FLOAT_EQ(sim->Strip()->WorldRect().w, 320);

    // A tap opens the advert's page and comes back from it.
    sim->Strip()->bindings[static_cast<size_t>(PointerEventType::Click)]();
    ASSERT_TRUE(FramesUntil([&] { return m_raised.Count() == 3; }));
    EXPECT_EQ(m_raised.events[1], "opening");
    EXPECT_EQ(m_raised.events[2], "closed");

    banner->Hide();
    EXPECT_FALSE(sim->Strip()->ActiveSelf());
    EXPECT_FALSE(m_sdk->BannerShown());
    banner->Show();
    EXPECT_TRUE(sim->Strip()->ActiveSelf());
    EXPECT_TRUE(m_sdk->BannerShown());
    banner->Destroy();
    EXPECT_FALSE(sim->Strip());
    EXPECT_FALSE(m_sdk->BannerShown());
}

TEST_F(AdsSdkTest, BannerWithoutFillFailsWithAnErrorTextAndStaysHidden) {
    Make(0);
    auto banner = Banner();
    banner->Load(AdRequest::Default());
    ASSERT_TRUE(FramesUntil([&] { return m_raised.Count() == 1; }));
    EXPECT_EQ(m_raised.events[0], "failed: No fill: no advert is available for this request (code 3)");
    RunFor(0.1);
    EXPECT_FALSE(m_sdk->BannerShown());
}

TEST_F(AdsSdkTest, DestroyedBannerRaisesNothing) {
    Make(1);
    auto banner = Banner();
    banner->Load(AdRequest::Default());
    banner->Destroy();
    RunFor(1);
    EXPECT_EQ(m_raised.Count(), 0u);
}

TEST_F(AdsSdkTest, RewardedAdvertPlaysAboveEverythingEarnsItsRewardAndCloses) {
    Make(1);
    auto ad = Rewarded();
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(RewardedOverlay::Showing()) << "nothing to show before a load";
    ad->Load(AdRequest::Default());
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded(); }));
    m_engine.GetScene().Root().AddChild(Node::Create("UI layer"));
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown advert is spent";
    Ref<RewardedOverlay> overlay = RewardedOverlay::Showing();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(m_engine.GetScene().Root().Children().back().get(), &overlay->GetNode());
    EXPECT_GT(overlay->SecondsLeft(), 0.9);

    ASSERT_TRUE(FramesUntil([&] { return m_raised.Count() == 1; }));
    EXPECT_EQ(m_raised.events[0], "reward");
    EXPECT_TRUE(overlay->Rewarded());
    overlay->Close();
    EXPECT_FALSE(overlay);
    ASSERT_TRUE(FramesUntil([&] { return m_raised.Count() == 2; }));
    EXPECT_EQ(m_raised.events[1], "closed");
    EXPECT_NE(m_raised.threads[1], std::this_thread::get_id());
}

TEST_F(AdsSdkTest, RewardedAdvertClosedEarlyEarnsNothing) {
    Make(1);
    auto ad = Rewarded();
    ad->Load(AdRequest::Default());
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded(); }));
    ad->Show();
    RewardedOverlay::Showing()->Close();
    ASSERT_TRUE(FramesUntil([&] { return m_raised.Count() == 1; }));
    RunFor(2);
    EXPECT_EQ(m_raised.events, std::vector<std::string>{"closed"});
}

TEST_F(AdsSdkTest, RewardedLoadWithoutFillFailsAndCanBeLoadedAgain) {
    Make(0);
    auto ad = Rewarded();
    ad->Load(AdRequest::Default());
    ASSERT_TRUE(FramesUntil([&] { return ad->LoadFailed(); }));
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(RewardedOverlay::Showing());
    ad->Load(AdRequest::Default());
    EXPECT_FALSE(ad->LoadFailed()) << "loading again";
}

// Events raised on the SDK's thread and handed over with OnMainLoop arrive on the main loop at a later
// frame, in the order they were raised. Built with ThreadSanitizer too.
TEST_F(AdsSdkTest, EventsHandedToTheMainLoopArriveThereInOrder) {
    Make(1, 0.1);
    std::vector<std::string> handled;
    std::thread::id main = std::this_thread::get_id();
    bool offMain = false;
    auto record = [&](std::string name) {
        return [&, name](auto, const auto&) {
            offMain = offMain || std::this_thread::get_id() != main;
            handled.push_back(name);
        };
    };
    std::vector<std::shared_ptr<BannerView>> banners;
    for (int i = 0; i < 5; ++i) {
        auto b =
            m_sdk->CreateBannerView("b" + std::to_string(i), AdSize::StandardBanner(), AdPosition::Bottom);
        b->Loaded.Subscribe(OnMainLoop<BannerView, EventInfo>(record("banner " + std::to_string(i))));
        b->Load(AdRequest::Default());
        banners.push_back(b);
        m_engine.Frame();
    }
    auto ad = m_sdk->CreateRewardedAd("r");
    ad->RewardEarned.Subscribe(OnMainLoop<RewardedAd, Reward>(record("reward")));
    ad->Closed.Subscribe(OnMainLoop<RewardedAd, EventInfo>(record("closed")));
    ad->Load(AdRequest::Default());
    ASSERT_TRUE(FramesUntil([&] { return ad->IsLoaded() && handled.size() == 5; }));
    ad->Show();
    ASSERT_TRUE(FramesUntil([&] { return RewardedOverlay::Showing()->Rewarded(); }));
    RewardedOverlay::Showing()->Close();
    ASSERT_TRUE(FramesUntil([&] { return handled.size() == 7; }));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(handled, (std::vector<std::string>{"banner 0", "banner 1", "banner 2", "banner 3", "banner 4",
                                                 "reward", "closed"}));
}

TEST_F(AdsSdkTest, HandedOverEventRunsAtTheNextFrameNotOnTheRaisingThread) {
    Make(1);
    auto ad = m_sdk->CreateRewardedAd("r");
    int handled = 0;
    auto handler = OnMainLoop<RewardedAd, EventInfo>([&](auto, const EventInfo&) { ++handled; });
    std::thread other([&] { handler(ad, {}); });
    other.join();
    EXPECT_EQ(handled, 0);
    m_engine.Frame();
    EXPECT_EQ(handled, 1);
}

}  // namespace
