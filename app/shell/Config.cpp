/*
 * Holds the app's one set of settings and reads a JSON object over it. Keys that the file leaves
 * out keep the value they had, and the first bad entry rejects the whole file.
 */
#include "app/shell/Config.h"

#include <fstream>

#include <nlohmann/json.hpp>

Config& Config::Current() {
    static Config config;
    return config;
}

std::optional<std::string> Config::LoadFile(const std::filesystem::path& file, Config& into) {
    std::ifstream in(file);
    if (!in) return "cannot read " + file.string();
    // The last argument turns exceptions off; broken JSON comes back as a discarded value instead.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return file.string() + ": not a JSON object";
    // Entries go into a copy, so `into` is unchanged unless the whole file is good.
    Config c = into;
    struct Text {
        const char* key;
        std::string Config::*field;
    };
    const Text texts[] = {
        {"sisterAppUrl0", &Config::sisterAppUrl0},     {"sisterAppUrl1", &Config::sisterAppUrl1},
        {"bannerIdAndroid", &Config::bannerIdAndroid}, {"rewardedIdAndroid", &Config::rewardedIdAndroid},
        {"bannerIdIos", &Config::bannerIdIos},         {"rewardedIdIos", &Config::rewardedIdIos}};
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const Text& t : texts)
            if (key == t.key) {
                if (!value.is_string()) return file.string() + ": '" + key + "' is not a text";
                c.*t.field = value.get<std::string>();
                known = true;
            }
        if (key == "adFillRate" || key == "adLatencySeconds") {
            if (!value.is_number()) return file.string() + ": '" + key + "' is not a number";
            double v = value.get<double>();
            // The fill rate must lie within 0 to 1; the latency has no upper limit.
            if (v < 0 || (key == "adFillRate" && v > 1))
                return file.string() + ": '" + key + "' is out of range";
            (key == "adFillRate" ? c.adFillRate : c.adLatencySeconds) = v;
            known = true;
        }
        // A misspelt key is reported here and not silently ignored.
        if (!known) return file.string() + ": unknown setting '" + key + "'";
    }
    into = c;
    return std::nullopt;
}
