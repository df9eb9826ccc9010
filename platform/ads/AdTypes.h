#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ads {

// A banner's size in density-independent units.
struct AdSize {
    int width = 0;
    int height = 0;

    // The standard banner, 320 x 50.
    static constexpr AdSize StandardBanner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };

// What an advert is asked for with. A default request has no keywords, no extras, no test devices and no
// targeting.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;
    std::vector<std::string> testDevices;

    static AdRequest Default() { return {}; }
    bool IsPlain() const { return keywords.empty() && extras.empty() && testDevices.empty(); }
};

// Why a load failed.
struct AdError {
    int code = 0;
    std::string message;

    // The text form that apps log.
    std::string ToString() const { return message + " (code " + std::to_string(code) + ")"; }
};

struct EventInfo {};

struct LoadFailure {
    // Empty when the SDK gives no error object.
    std::optional<AdError> error;
};

struct Reward {
    std::string type;
    double amount = 0;
};

struct InitResult {
    bool ready = false;
};

}  // namespace platform::ads
