#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The settings of the app that are not fixed in the program: the two sister-app store links, the four ad
// unit identifiers and the simulated ads SDK's behaviour. Defaults are compiled in; config.json overrides.
struct Config {
    std::string sisterAppUrl0 = "market://details?id=kr.crayonzoo.letters";
    std::string sisterAppUrl1 = "market://details?id=kr.crayonzoo.numbers";
    std::string bannerIdAndroid = "crayonzoo-banner-android";
    std::string rewardedIdAndroid = "crayonzoo-rewarded-android";
    std::string bannerIdIos = "crayonzoo-banner-ios";
    std::string rewardedIdIos = "crayonzoo-rewarded-ios";
    double adFillRate = 1.0;
    double adLatencySeconds = 1.0;

    // Reads a JSON file over the defaults; an error message when it cannot be read or has a bad value.
    static std::optional<std::string> LoadFile(const std::filesystem::path& file, Config& into);

    static Config& Current();
};
