#pragma once

#include <memory>
#include <string>

#include "app/shell/Build.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/RewardedAd.h"
#include "platform/scene/Component.h"

// The advert wrapper: the app's only contact with the ads SDK. It keeps the banner at the bottom of the
// screen and the rewarded advert that unlocks a picture. Every SDK event is handed to the main loop and
// handled there at the next frame, in the order the events arrived.
class AdMob : public platform::Component {
public:
    static platform::Ref<AdMob> m_This;
    static std::shared_ptr<platform::ads::BannerView> bannerView;
    static std::shared_ptr<platform::ads::RewardedAd> rewardedAd;

    // The ad unit identifiers for the platform the app is built for (`Build::Platform`), from the app's
    // configuration, and those of any platform.
    static const std::string& BANNER_ID();
    static const std::string& REWARDED_AD_ID();
    static const std::string& BannerId(ePlatform platform);
    static const std::string& RewardedAdId(ePlatform platform);

    // Back to a fresh run: no banner and no rewarded advert held.
    static void ResetClassState();

    static void ShowRewardedAd();
    static void ShowBanner();
    static void HideBanner();
    static void RequestBanner();
    void CreateAndLoadRewardedAd();
    static platform::ads::AdRequest CreateAdRequest();

    void HandleUserEarnedReward(std::shared_ptr<platform::ads::RewardedAd> sender,
                                const platform::ads::Reward& reward);
    void HandleRewardedAdClosed(std::shared_ptr<platform::ads::RewardedAd> sender,
                                const platform::ads::EventInfo& args);
    static void HandleAdLoaded(std::shared_ptr<platform::ads::BannerView> sender,
                               const platform::ads::EventInfo& args);
    static void HandleAdFailedToLoad(std::shared_ptr<platform::ads::BannerView> sender,
                                     const platform::ads::LoadFailure& args);
    static void HandleAdOpened(std::shared_ptr<platform::ads::BannerView> sender,
                               const platform::ads::EventInfo& args);
    static void HandleAdClosed(std::shared_ptr<platform::ads::BannerView> sender,
                               const platform::ads::EventInfo& args);

    // What the wrapper does to the screens above it, set by the app at start-up: cover the picture grid
    // while a rewarded advert shows, uncover it when the advert closes, and grant the earned reward.
    struct Hooks {
        void (*rewardedAdShown)() = nullptr;
        void (*rewardedAdClosed)() = nullptr;
        void (*rewardEarned)() = nullptr;
    };
    static Hooks hooks;

    void Awake() override { m_This = this; }
    void Start() override;
};
