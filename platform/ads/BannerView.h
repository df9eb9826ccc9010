#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

// A banner advert on a strip of the screen. Its calls are made on the main loop; its events arrive on a
// thread of the SDK's choosing.
class BannerView {
public:
    virtual ~BannerView() = default;

    AdEvent<BannerView, EventInfo> Loaded;
    AdEvent<BannerView, LoadFailure> FailedToLoad;
    AdEvent<BannerView, EventInfo> Opening;
    AdEvent<BannerView, EventInfo> Closed;

    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner for good; it raises no event afterwards.
    virtual void Destroy() = 0;
};

}  // namespace platform::ads
