#pragma once

// The whole app on the headless engine: the real scene and templates, a preference store in memory and
// fixed 1/60 s frames. A test seeds the store through Prefs() first, then StartApp() runs the first frame,
// which is the start-up sequence.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "common/AdMob.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Camera.h"
#include "sound/Sound.h"

class AppFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        platform::PrefStore::SetCurrent(platform::PrefStore::InMemory());
        AdMob::ResetClassState();
        m_ads = std::make_unique<platform::ads::SimulatedSdk>(AdOptions());
        platform::ads::AdsSdk::SetCurrent(m_ads.get());
    }
    // The SDK goes before the engine that it reports to.
    void TearDown() override {
        platform::ads::AdsSdk::SetCurrent(nullptr);
        m_ads.reset();
        m_app.reset();
    }
    // By default no advert finishes loading within a test, so the banner shows and hides only when told.
    virtual platform::ads::SimulatedSdkOptions AdOptions() const {
        platform::ads::SimulatedSdkOptions o;
        o.latencySeconds = 1e6;
        o.seed = 1;
        return o;
    }
    // Whether the banner is set to show, as the simulated SDK has it.
    bool BannerShown() const { return m_ads && m_ads->BannerShown(); }

    platform::PrefStore& Prefs() { return platform::PrefStore::Current(); }

    // Creates the scene and runs its first frame.
    void StartApp() {
        m_app = std::make_unique<App>(CZ_RESOURCES_DIR);
        ASSERT_TRUE(m_app->LoadScene());
        m_app->Step();
    }

    double Now() const { return platform::AppTime(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_app->Step();
    }
    // Runs frames until the clock has reached `time` (within rounding), so a check "at 0.4 s" sees the
    // frame of 0.4 s.
    void RunUntil(double time) {
        while (Now() < time - 1e-9) m_app->Step();
    }

    platform::AudioPlayer& BGM() { return *Sound::m_This->BGM; }
    platform::AudioPlayer& Effect() { return *Sound::m_This->Effect; }

    // Queues a press and a release over the centre of `node` for the next frame and runs that frame.
    void Tap(const platform::Node& node) {
        platform::Rect r = node.WorldRect();
        platform::Vec2 at = platform::Camera::Main()->WorldToScreen({r.x + r.w / 2, r.y + r.h / 2});
        Tap(at);
    }
    void Tap(platform::Vec2 screen) {
        auto& events = m_app->GetEngine().Events();
        events.Queue({platform::PointerInput::Kind::Down, 0, screen});
        events.Queue({platform::PointerInput::Kind::Up, 0, screen});
        m_app->Step();
    }

    std::unique_ptr<platform::ads::SimulatedSdk> m_ads;
    std::unique_ptr<App> m_app;
};

// Records every call of a command handler it stands in for.
struct CommandLog {
    struct Call {
        int a, b;
        std::string str;
        platform::NodeRef go;
        double time;
    };
    static inline std::vector<Call> calls;
    static void Record(int a, int b, const std::string& str, platform::Node* go) {
        calls.push_back({a, b, str, go, platform::AppTime()});
    }
};
