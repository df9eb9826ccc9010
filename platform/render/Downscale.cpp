#include "platform/render/Downscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// The source pixels under each output pixel along one axis, with the part of each that it covers: output
// i takes taps[i * width + k] times pixel first[i] + k, for k below count[i].
struct Footprints {
    std::vector<int> first, count;
    std::vector<float> taps;
    int width = 0;  // the most taps of any output pixel

    Footprints(int from, int to) : first(to), count(to) {
        const double step = double(from) / to;
        width = static_cast<int>(std::ceil(step)) + 1;
        taps.assign(static_cast<size_t>(to) * width, 0.0f);
        for (int i = 0; i < to; ++i) {
            double lo = i * step, hi = (i + 1) * step;
            int f = static_cast<int>(std::floor(lo));
            int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
            first[i] = f;
            count[i] = last - f + 1;
            for (int s = f; s <= last; ++s)
                taps[static_cast<size_t>(i) * width + (s - f)] =
                    static_cast<float>((std::min(hi, s + 1.0) - std::max(lo, double(s))) / step);
        }
    }
};

// One source row resampled across, colours weighted by alpha: r*a, g*a, b*a, a per output pixel.
void Across(const uint8_t* row, const Footprints& columns, float* out) {
    const int w = static_cast<int>(columns.first.size());
    for (int x = 0; x < w; ++x, out += 4) {
        const uint8_t* p = row + static_cast<size_t>(columns.first[x]) * 4;
        const float* tap = &columns.taps[static_cast<size_t>(x) * columns.width];
        float r = 0, g = 0, b = 0, a = 0;
        for (int k = 0, n = columns.count[x]; k < n; ++k, p += 4) {
            const float wa = tap[k] * p[3];
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            a += wa;
        }
        out[0] = r, out[1] = g, out[2] = b, out[3] = a;
    }
}

}  // namespace

std::shared_ptr<Texture> Downscale(const Texture& source, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto out = std::make_shared<Texture>(width, height);
    out->SetFilter(source.GetFilter());
    out->SetMipmaps(source.Mipmaps());
    const int sw = source.Width(), sh = source.Height();
    if (sw == 0 || sh == 0 || !source.HasPixels()) return out;
    const Footprints columns(sw, width), rows(sh, height);
    const auto src = source.Bytes();
    auto dst = out->Bytes();
    const size_t stride = static_cast<size_t>(width) * 4;
    // Source rows resampled across, in a ring: neighbouring output rows share the rows between them.
    const int ringRows = rows.width + 1;
    std::vector<float> ring(stride * ringRows), sum(stride);
    std::vector<int> held(ringRows, -1);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = 0; k < rows.count[y]; ++k) {
            const int sy = rows.first[y] + k;
            float* across = &ring[stride * (sy % ringRows)];
            if (held[sy % ringRows] != sy) {
                Across(&src[static_cast<size_t>(sy) * sw * 4], columns, across);
                held[sy % ringRows] = sy;
            }
            const float wy = rows.taps[static_cast<size_t>(y) * rows.width + k];
            for (size_t i = 0; i < stride; ++i) sum[i] += wy * across[i];
        }
        uint8_t* o = &dst[static_cast<size_t>(y) * stride];
        for (int x = 0; x < width; ++x, o += 4) {
            const float* s = &sum[static_cast<size_t>(x) * 4];
            if (s[3] <= 0) continue;  // fully transparent: stays (0, 0, 0, 0)
            const float unweight = 1.0f / s[3];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(std::clamp(s[c] * unweight + 0.5f, 0.0f, 255.0f));
            o[3] = static_cast<uint8_t>(std::clamp(s[3] + 0.5f, 0.0f, 255.0f));
        }
    }
    out->Apply();
    return out;
}

}  // namespace platform
