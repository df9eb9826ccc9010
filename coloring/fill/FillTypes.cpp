/*
 * Turns float colours into stored pixel words for the fills. StoredPixelEqualTo takes the nearest
 * byte of each channel, reads the four back as floats and asks ColorsEqual, so one word can stand
 * in for the float comparison.
 */
#include "coloring/fill/FillTypes.h"

#include <cmath>
#include <cstring>

#include "platform/render/Texture.h"

using platform::Color;
using platform::Texture;

namespace {

// The byte whose reading lies nearest to `value`; only it can be within the equality threshold.
uint8_t NearestByte(float value) {
    // NaN fails the first test and becomes 0, so lround gets a number in 0..255.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    const int rounded = static_cast<int>(std::lround(clamped * 255.0f));
    int best = rounded;
    for (int k = rounded - 1; k <= rounded + 1; ++k) {
        if (k < 0 || k > 255) continue;
        if (std::fabs(Texture::ToFloat(k) - value) < std::fabs(Texture::ToFloat(best) - value)) best = k;
    }
    return static_cast<uint8_t>(best);
}

}  // namespace

std::string FillResult::Message() const {
    if (status != FillStatus::QueueGuard) return {};
    return "The algorithm is probably looping. Queue size: " + std::to_string(queueSize);
}

bool IsFiniteColor(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

Color FillColor(const FillRequest& request) {
    return request.pattern ? kFillMarker : request.color;
}

uint32_t PackPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t word;
    // Copying keeps memory order on any machine; (255, 0, 255, 0) is 0x00ff00ff on a little-endian
    // one.
    std::memcpy(&word, bytes, 4);
    return word;
}

std::optional<uint32_t> StoredPixelEqualTo(const Color& color) {
    const uint8_t r = NearestByte(color.r);
    const uint8_t g = NearestByte(color.g);
    const uint8_t b = NearestByte(color.b);
    const uint8_t a = NearestByte(color.a);
    const Color stored{Texture::ToFloat(r), Texture::ToFloat(g), Texture::ToFloat(b), Texture::ToFloat(a)};
    // A channel of 0.5 lies about 0.002 from both 127/255 and 128/255; squared, that is about
    // 3.8e-6, above 1e-10, so no pixel matches.
    if (!ColorsEqual(stored, color)) return std::nullopt;
    return PackPixel(r, g, b, a);
}
