#include "common/AdMob.h"

#include "app/Config.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/stage/CCStage.h"
#include "common/MsgBox.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/OnMainLoop.h"
#include "platform/os/Log.h"

using namespace platform;
using namespace platform::ads;

Ref<AdMob> AdMob::m_This;
std::shared_ptr<BannerView> AdMob::bannerView;
std::shared_ptr<RewardedAd> AdMob::rewardedAd;

namespace {
// A handler of the live wrapper, run on the main loop; nothing happens once the wrapper is gone.
template <class Sender, class Args>
auto OnWrapper(Ref<AdMob> self, void (AdMob::*handler)(std::shared_ptr<Sender>, const Args&)) {
    return OnMainLoop<Sender, Args>([self, handler](std::shared_ptr<Sender> sender, const Args& args) {
        if (AdMob* admob = self.Get()) (admob->*handler)(std::move(sender), args);
    });
}
}  // namespace

const std::string& AdMob::BANNER_ID() {
#if defined(__APPLE__)
    return Config::Current().bannerIdIos;
#else
    return Config::Current().bannerIdAndroid;
#endif
}

const std::string& AdMob::REWARDED_AD_ID() {
#if defined(__APPLE__)
    return Config::Current().rewardedIdIos;
#else
    return Config::Current().rewardedIdAndroid;
#endif
}

void AdMob::Start() {
    AdsSdk* sdk = AdsSdk::Current();
    if (!sdk) return;
    sdk->Initialize([](const InitializationStatus&) {});
    CreateAndLoadRewardedAd();
    RequestBanner();
}

void AdMob::RequestBanner() {
    AdsSdk* sdk = AdsSdk::Current();
    if (!sdk) return;
    if (bannerView) bannerView->Destroy();
    bannerView = sdk->CreateBannerView(BANNER_ID(), AdSize::Banner(), AdPosition::Bottom);
    bannerView->OnAdLoaded.Subscribe(OnMainLoop<BannerView, AdEventArgs>(HandleAdLoaded));
    bannerView->OnAdFailedToLoad.Subscribe(
        OnMainLoop<BannerView, AdFailedToLoadEventArgs>(HandleAdFailedToLoad));
    bannerView->OnAdOpening.Subscribe(OnMainLoop<BannerView, AdEventArgs>(HandleAdOpened));
    bannerView->OnAdClosed.Subscribe(OnMainLoop<BannerView, AdEventArgs>(HandleAdClosed));
    bannerView->LoadAd(CreateAdRequest());
}

void AdMob::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdMob::HideBanner() {
    if (bannerView) bannerView->Hide();
}

AdRequest AdMob::CreateAdRequest() {
    return AdRequest::Default();
}

void AdMob::CreateAndLoadRewardedAd() {
    AdsSdk* sdk = AdsSdk::Current();
    if (!sdk) return;
    rewardedAd = sdk->CreateRewardedAd(REWARDED_AD_ID());
    rewardedAd->OnUserEarnedReward.Subscribe(OnWrapper(this, &AdMob::HandleUserEarnedReward));
    rewardedAd->OnAdClosed.Subscribe(OnWrapper(this, &AdMob::HandleRewardedAdClosed));
    rewardedAd->LoadAd(AdRequest::Default());
}

void AdMob::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        CCLobby::etShowRewardedAd();
        return;
    }
    LogInfo("Reward based video ad is not ready yet");
    // A failed load would otherwise never be retried in this run (a child who started offline could never
    // unlock a picture), so a confirm that finds it failed starts a fresh one.
    if (rewardedAd && rewardedAd->LoadFailed() && m_This) m_This->CreateAndLoadRewardedAd();
}

void AdMob::HandleUserEarnedReward(std::shared_ptr<RewardedAd>, const Reward&) {
    MsgBox::Show(false);
    CCStage::ADReward();
}

void AdMob::HandleRewardedAdClosed(std::shared_ptr<RewardedAd>, const AdEventArgs&) {
    LogInfo("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
    CCLobby::etCloseRewardedAd();
}

void AdMob::HandleAdLoaded(std::shared_ptr<BannerView>, const AdEventArgs&) {
    HideBanner();
    LogInfo("HandleAdLoaded event received");
}

void AdMob::HandleAdFailedToLoad(std::shared_ptr<BannerView>, const AdFailedToLoadEventArgs& args) {
    LogInfo("HandleFailedToReceiveAd event received with message: " +
            (args.error ? args.error->ToString() : ""));
}

void AdMob::HandleAdOpened(std::shared_ptr<BannerView>, const AdEventArgs&) {
    LogInfo("HandleAdOpened event received");
}

void AdMob::HandleAdClosed(std::shared_ptr<BannerView>, const AdEventArgs&) {
    LogInfo("HandleAdClosed event received");
}
