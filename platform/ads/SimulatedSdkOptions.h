#pragma once

#include <cstdint>

namespace platform::ads {

// How the simulated SDK behaves. Times are seconds of the app clock.
struct SimulatedSdkOptions {
    // The share of loads that get an advert, 0..1; the others fail with "no fill".
    double fillRate = 1;
    // Time from a load request to its outcome.
    double latencySeconds = 1;
    // How long a rewarded advert plays before the reward is earned.
    double rewardSeconds = 5;
    // Seeds the fill draws; 0 takes a seed from the device.
    uint64_t seed = 0;
};

}  // namespace platform::ads
