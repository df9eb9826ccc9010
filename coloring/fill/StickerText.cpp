/*
 * Turns sticker records into one comma-joined string and back. Reading cuts the text into views at
 * the commas and takes the fields in threes, keeping the records before the first bad one.
 */
#include "coloring/fill/StickerText.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/os/NumberText.h"

namespace {
// A coordinate as a float; NaN, infinities and values beyond the float range count as not a number.
std::optional<float> Coordinate(std::string_view text) {
    auto value = platform::ParseDouble(text);
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // An empty field is kept as an empty part, so the fields after it hold their places in the
        // threes.
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}
}  // namespace

std::vector<StickerRecord> ParseStickerText(std::string_view text) {
    std::vector<StickerRecord> out;
    if (text.empty()) return out;
    auto parts = SplitCommas(text);
    // With 5 parts only k = 0 runs, since k = 3 would need a part 5.
    for (size_t k = 0; k + 2 < parts.size(); k += 3) {
        auto index = platform::ParseInt32(parts[k]);
        auto x = Coordinate(parts[k + 1]);
        auto y = Coordinate(parts[k + 2]);
        if (!index || !x || !y) break;
        out.push_back({*index, *x, *y});
    }
    return out;
}

std::string FormatStickerText(const std::vector<StickerRecord>& stickers) {
    std::string text;
    for (const auto& s : stickers) {
        if (!text.empty()) text += ',';
        text += platform::FormatInt(s.nIdx) + ',' + platform::FormatFloat(s.fX) + ',' +
                platform::FormatFloat(s.fY);
    }
    return text;
}
