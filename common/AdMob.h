#pragma once

#include "platform/scene/Component.h"

// The advert wrapper. The banner is created by the wrapper's start once the ads SDK is wired in; until a
// banner exists, showing and hiding it do nothing.
class AdMob : public platform::Component {
public:
    static platform::Ref<AdMob> m_This;
    static bool bannerView;  // whether a banner exists
    static bool bannerVisible;

    static void ShowBanner();
    static void HideBanner();

    void Awake() override { m_This = this; }
};
