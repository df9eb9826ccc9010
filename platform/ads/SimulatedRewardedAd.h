#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/AdWorker.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/SimulatedSdkOptions.h"

namespace platform::ads {

// The simulated rewarded advert: a load fills or fails after the latency; a filled advert plays as a
// RewardedOverlay once, and its reward and close are raised on the worker thread.
class SimulatedRewardedAd : public RewardedAd, public std::enable_shared_from_this<SimulatedRewardedAd> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed };

    SimulatedRewardedAd(std::shared_ptr<AdWorker> worker, SimulatedSdkOptions options, std::string unitId);

    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return m_state == State::Loaded; }
    bool LoadFailed() const override { return m_state == State::Failed; }
    void Show() override;

    State GetState() const { return m_state; }
    const std::string& UnitId() const { return m_unitId; }

private:
    void Raise(bool reward);

    std::shared_ptr<AdWorker> m_worker;
    SimulatedSdkOptions m_options;
    std::string m_unitId;
    std::atomic<State> m_state{State::Idle};
};

}  // namespace platform::ads
