#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

// A full-screen advert that grants a reward when watched to its end. Its calls are made on the main loop;
// its events arrive on a thread of the SDK's choosing.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    AdEvent<RewardedAd, Reward> RewardEarned;
    AdEvent<RewardedAd, EventInfo> Closed;

    virtual void Load(const AdRequest& request) = 0;
    // Whether an advert has loaded and has not been shown yet.
    virtual bool IsLoaded() const = 0;
    // Whether the latest load ended without an advert.
    virtual bool LoadFailed() const = 0;
    // Plays the loaded advert; does nothing when none is loaded.
    virtual void Show() = 0;
};

}  // namespace platform::ads
