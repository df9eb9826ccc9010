#include "common/AdMob.h"

platform::Ref<AdMob> AdMob::m_This;
bool AdMob::bannerView = false;
bool AdMob::bannerVisible = false;

void AdMob::ShowBanner() {
    if (bannerView) bannerVisible = true;
}

void AdMob::HideBanner() {
    if (bannerView) bannerVisible = false;
}
