#include "platform/render/Downscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// The source pixels under one output pixel along one axis, with the part of each that it covers.
struct Footprint {
    int first = 0;
    std::vector<float> weights;  // sums to 1
};

std::vector<Footprint> Footprints(int from, int to) {
    std::vector<Footprint> out(to);
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        double lo = i * step, hi = (i + 1) * step;
        int first = static_cast<int>(std::floor(lo));
        int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
        Footprint& f = out[i];
        f.first = first;
        for (int s = first; s <= last; ++s)
            f.weights.push_back(static_cast<float>((std::min(hi, s + 1.0) - std::max(lo, double(s))) / step));
    }
    return out;
}

}  // namespace

std::shared_ptr<Texture> Downscale(const Texture& source, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto out = std::make_shared<Texture>(width, height);
    out->SetFilter(source.GetFilter());
    out->SetMipmaps(source.Mipmaps());
    const int sw = source.Width(), sh = source.Height();
    if (sw == 0 || sh == 0) return out;
    const auto columns = Footprints(sw, width);
    const auto rows = Footprints(sh, height);
    const auto src = source.Bytes();
    auto dst = out->Bytes();
    // One source row resampled across, alpha-weighted; then the rows under an output row summed down.
    std::vector<float> across(static_cast<size_t>(width) * 4), sum(across.size());
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Footprint& down = rows[y];
        for (size_t k = 0; k < down.weights.size(); ++k) {
            const uint8_t* row = &src[static_cast<size_t>(down.first + k) * sw * 4];
            for (int x = 0; x < width; ++x) {
                const Footprint& f = columns[x];
                float r = 0, g = 0, b = 0, a = 0;
                const uint8_t* p = row + static_cast<size_t>(f.first) * 4;
                for (float w : f.weights) {
                    float wa = w * p[3];
                    r += wa * p[0];
                    g += wa * p[1];
                    b += wa * p[2];
                    a += wa;
                    p += 4;
                }
                float* s = &sum[static_cast<size_t>(x) * 4];
                const float wy = down.weights[k];
                s[0] += wy * r;
                s[1] += wy * g;
                s[2] += wy * b;
                s[3] += wy * a;
            }
        }
        uint8_t* o = &dst[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, o += 4) {
            const float* s = &sum[static_cast<size_t>(x) * 4];
            if (s[3] <= 0) continue;  // fully transparent: stays (0, 0, 0, 0)
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(std::clamp(s[c] / s[3] + 0.5f, 0.0f, 255.0f));
            o[3] = static_cast<uint8_t>(std::clamp(s[3] + 0.5f, 0.0f, 255.0f));
        }
    }
    out->Apply();
    return out;
}

}  // namespace platform
