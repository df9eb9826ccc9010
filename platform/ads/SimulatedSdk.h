#pragma once

#include <memory>
#include <vector>

#include "platform/ads/AdWorker.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/SimulatedBannerView.h"
#include "platform/ads/SimulatedRewardedAd.h"
#include "platform/ads/SimulatedSdkOptions.h"
#include "platform/scene/Node.h"

namespace platform::ads {

// The ads SDK of this platform, which has no real one: adverts are drawn by the SDK itself, loads finish
// after the configured latency with the configured fill rate, and every event is raised on the SDK's own
// thread. It works with the engine that is current when it is first used; when that engine's scene goes,
// the SDK stops raising events. Calls are made on the main loop.
class SimulatedSdk : public AdsSdk {
public:
    explicit SimulatedSdk(SimulatedSdkOptions options = {});
    ~SimulatedSdk() override;

    void Initialize(std::function<void(const InitResult&)> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    void Settle() override;

    const SimulatedSdkOptions& Options() const { return m_options; }
    // The banners and rewarded adverts made so far that are still held by someone.
    std::vector<std::shared_ptr<SimulatedBannerView>> Banners() const;
    std::vector<std::shared_ptr<SimulatedRewardedAd>> RewardedAds() const;
    // Whether a live banner is set to show.
    bool BannerShown() const;

private:
    void Attach();

    SimulatedSdkOptions m_options;
    std::shared_ptr<AdWorker> m_worker;
    NodeRef m_clock;
    bool m_attached = false;
    std::vector<std::weak_ptr<SimulatedBannerView>> m_banners;
    std::vector<std::weak_ptr<SimulatedRewardedAd>> m_rewarded;
};

}  // namespace platform::ads
