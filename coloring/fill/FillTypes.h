#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/Color.h"

namespace platform {
class Texture;
}

// A canvas pixel, (0, 0) at the bottom-left; the stage knows it as CCStage::Point.
struct FillPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr FillPoint() = default;
    constexpr FillPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const FillPoint&, const FillPoint&) = default;
};

// What a tap fills its region with: the drawing colour, or a pattern laid from the canvas origin. A pattern
// fill without a texture, or with an empty one, changes nothing.
struct FillRequest {
    platform::Color color = platform::Color::Black();
    bool pattern = false;
    const platform::Texture* patternTexture = nullptr;
};

enum class FillStatus { Filled, Unchanged, QueueGuard };

struct FillResult {
    FillStatus status = FillStatus::Unchanged;
    // With QueueGuard: the number of points that were waiting when the fill gave up.
    int64_t queueSize = 0;

    // The error text of the queue guard; empty for the other outcomes.
    std::string Message() const;
    friend bool operator==(const FillResult&, const FillResult&) = default;
};

// A pattern fill floods its region with this colour, then replaces every pixel of it by the pattern.
inline constexpr platform::Color kFillMarker{1, 0, 1, 0};

// Two colours are the same when the squared channel differences add up to less than 1e-10 in floats.
inline bool ColorsEqual(const platform::Color& a, const platform::Color& b) {
    const float dr = a.r - b.r;
    const float dg = a.g - b.g;
    const float db = a.b - b.b;
    const float da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// False for a colour with a NaN or infinite channel, which never equals itself.
bool IsFiniteColor(const platform::Color& color);

// The colour the flood paints: the marker for a pattern, otherwise the requested colour.
platform::Color FillColor(const FillRequest& request);

// A canvas pixel's four bytes in memory order, as one word.
uint32_t PackPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The one 8-bit pixel whose float reading equals `color`, if any. Byte readings lie 1/255 apart per
// channel, so at most one pixel can come within the equality threshold.
std::optional<uint32_t> StoredPixelEqualTo(const platform::Color& color);
