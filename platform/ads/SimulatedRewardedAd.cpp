#include "platform/ads/SimulatedRewardedAd.h"

#include "platform/ads/RewardedOverlay.h"
#include "platform/engine/Engine.h"

namespace platform::ads {

SimulatedRewardedAd::SimulatedRewardedAd(std::shared_ptr<AdWorker> worker, SimulatedSdkOptions options,
                                         std::string unitId)
    : m_worker(std::move(worker)), m_options(options), m_unitId(std::move(unitId)) {}

void SimulatedRewardedAd::Load(const AdRequest&) {
    State s = m_state;
    if (s == State::Loading || s == State::Loaded || s == State::Showing) return;
    m_state = State::Loading;
    double now = AppTime();
    m_worker->SetNow(now);
    std::weak_ptr<SimulatedRewardedAd> weak = weak_from_this();
    double fillRate = m_options.fillRate;
    m_worker->Schedule(now + m_options.latencySeconds, [this, weak, fillRate] {
        auto self = weak.lock();
        if (!self) return;
        State loading = State::Loading;
        m_state.compare_exchange_strong(loading,
                                        m_worker->DrawFill(fillRate) ? State::Loaded : State::Failed);
    });
}

void SimulatedRewardedAd::Show() {
    Engine* engine = Engine::Current();
    State loaded = State::Loaded;
    if (!engine || !m_state.compare_exchange_strong(loaded, State::Showing)) return;
    std::weak_ptr<SimulatedRewardedAd> weak = weak_from_this();
    RewardedOverlay::Open(
        engine->GetScene().Root(), m_options.rewardSeconds,
        [weak] {
            if (auto ad = weak.lock()) ad->Raise(true);
        },
        [weak] {
            if (auto ad = weak.lock()) {
                ad->m_state = State::Closed;
                ad->Raise(false);
            }
        });
}

// The overlay runs on the main loop; its reports reach the app from the SDK's thread, as a real SDK's do.
void SimulatedRewardedAd::Raise(bool reward) {
    auto self = shared_from_this();
    m_worker->RunSoon([self, reward] {
        if (reward)
            self->RewardEarned.Raise(self, Reward{"picture", 1});
        else
            self->Closed.Raise(self, {});
    });
}

}  // namespace platform::ads
