#include "platform/ads/AdsSdk.h"

namespace platform::ads {

namespace {
AdsSdk* g_sdk = nullptr;
}

AdsSdk* AdsSdk::Current() {
    return g_sdk;
}
void AdsSdk::SetCurrent(AdsSdk* sdk) {
    g_sdk = sdk;
}

}  // namespace platform::ads
