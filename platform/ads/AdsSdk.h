#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/BannerView.h"
#include "platform/ads/RewardedAd.h"

namespace platform::ads {

// The mobile ads SDK as the app sees it: initialisation and the two kinds of advert.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // Starts the SDK; `onComplete` is called once it is ready, on a thread of the SDK's choosing.
    virtual void Initialize(std::function<void(const InitResult&)> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
    // Waits briefly until the SDK's own threads have handed the main loop all they had due, so that a
    // run with fixed frames (headless, scripted) does not depend on how threads happen to be scheduled.
    virtual void Settle() {}

    // The SDK of this run, or nullptr when the platform has none; set by whoever owns it.
    static AdsSdk* Current();
    static void SetCurrent(AdsSdk* sdk);
};

}  // namespace platform::ads
