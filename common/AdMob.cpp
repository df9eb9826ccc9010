#include "common/AdMob.h"

#include "app/shell/Build.h"
#include "app/shell/Config.h"
#include "common/MsgBox.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/OnMainLoop.h"
#include "platform/os/Log.h"

using namespace platform;
using namespace platform::ads;

Ref<AdMob> AdMob::m_This;
std::shared_ptr<BannerView> AdMob::bannerView;
std::shared_ptr<RewardedAd> AdMob::rewardedAd;
AdMob::Hooks AdMob::hooks;

namespace {
// A handler of the live wrapper, run on the main loop; nothing happens once the wrapper is gone.
template <class Sender, class Args>
auto OnWrapper(Ref<AdMob> self, void (AdMob::*handler)(std::shared_ptr<Sender>, const Args&)) {
    return OnMainLoop<Sender, Args>([self, handler](std::shared_ptr<Sender> sender, const Args& args) {
        if (AdMob* admob = self.Get()) (admob->*handler)(std::move(sender), args);
    });
}
}  // namespace

const std::string& AdMob::BannerId(ePlatform platform) {
    const Config& config = Config::Current();
    return platform == ePlatform::iOS ? config.bannerIdIos : config.bannerIdAndroid;
}

const std::string& AdMob::RewardedAdId(ePlatform platform) {
    const Config& config = Config::Current();
    return platform == ePlatform::iOS ? config.rewardedIdIos : config.rewardedIdAndroid;
}

const std::string& AdMob::BANNER_ID() {
    return BannerId(Build::Platform);
}

const std::string& AdMob::REWARDED_AD_ID() {
    return RewardedAdId(Build::Platform);
}

void AdMob::ResetClassState() {
    bannerView.reset();
    rewardedAd.reset();
}

void AdMob::Start() {
    AdsSdk* sdk = AdsSdk::Current();
    if (!sdk) return;
    sdk->Initialize([](const InitResult&) {});
    CreateAndLoadRewardedAd();
    RequestBanner();
}

void AdMob::RequestBanner() {
    AdsSdk* sdk = AdsSdk::Current();
    if (!sdk) return;
    if (bannerView) bannerView->Destroy();
    bannerView = sdk->CreateBannerView(BANNER_ID(), AdSize::StandardBanner(), AdPosition::Bottom);
    bannerView->Loaded.Subscribe(OnMainLoop<BannerView, EventInfo>(HandleAdLoaded));
    bannerView->FailedToLoad.Subscribe(OnMainLoop<BannerView, LoadFailure>(HandleAdFailedToLoad));
    bannerView->Opening.Subscribe(OnMainLoop<BannerView, EventInfo>(HandleAdOpened));
    bannerView->Closed.Subscribe(OnMainLoop<BannerView, EventInfo>(HandleAdClosed));
    bannerView->Load(CreateAdRequest());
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
    rewardedAd->RewardEarned.Subscribe(OnWrapper(this, &AdMob::HandleUserEarnedReward));
    rewardedAd->Closed.Subscribe(OnWrapper(this, &AdMob::HandleRewardedAdClosed));
    rewardedAd->Load(AdRequest::Default());
}

void AdMob::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        if (hooks.rewardedAdShown) hooks.rewardedAdShown();
        return;
    }
    LogInfo("Reward based video ad is not ready yet");
    // A failed load would otherwise never be retried in this run (a child who started offline could never
    // unlock a picture), so a confirm that finds it failed starts a fresh one.
    if (rewardedAd && rewardedAd->LoadFailed() && m_This) m_This->CreateAndLoadRewardedAd();
}

void AdMob::HandleUserEarnedReward(std::shared_ptr<RewardedAd>, const Reward&) {
    MsgBox::Show(false);
    if (hooks.rewardEarned) hooks.rewardEarned();
}

void AdMob::HandleRewardedAdClosed(std::shared_ptr<RewardedAd>, const EventInfo&) {
    LogInfo("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
    if (hooks.rewardedAdClosed) hooks.rewardedAdClosed();
}

void AdMob::HandleAdLoaded(std::shared_ptr<BannerView>, const EventInfo&) {
    HideBanner();
    LogInfo("HandleAdLoaded event received");
}

void AdMob::HandleAdFailedToLoad(std::shared_ptr<BannerView>, const LoadFailure& args) {
    LogInfo("HandleFailedToReceiveAd event received with message: " +
            (args.error ? args.error->ToString() : ""));
}

void AdMob::HandleAdOpened(std::shared_ptr<BannerView>, const EventInfo&) {
    LogInfo("HandleAdOpened event received");
}

void AdMob::HandleAdClosed(std::shared_ptr<BannerView>, const EventInfo&) {
    LogInfo("HandleAdClosed event received");
}
