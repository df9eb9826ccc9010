#include "platform/render/Downscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Weights are in 256ths, integer arithmetic throughout: a colour times a weight fits 16 bits, a column of
// those times a weight fits 32.
constexpr int kOne = 256;

// The source pixels under each output pixel along one axis, with the part of each that it covers: output
// i takes taps[i * width + k] / 256 of pixel first[i] + k, for k below count[i]. The taps of one output
// pixel sum to exactly 256, so a flat colour stays exactly that colour.
struct Footprints {
    std::vector<int> first, count;
    std::vector<uint16_t> taps;
    int width = 0;  // the most taps of any output pixel

    Footprints(int from, int to) : first(to), count(to) {
        const double step = double(from) / to;
        width = static_cast<int>(std::ceil(step)) + 1;
        taps.assign(static_cast<size_t>(to) * width, 0);
        for (int i = 0; i < to; ++i) {
            double lo = i * step, hi = (i + 1) * step;
            int f = static_cast<int>(std::floor(lo));
            int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
            first[i] = f;
            count[i] = last - f + 1;
            uint16_t* tap = &taps[static_cast<size_t>(i) * width];
            int total = 0, largest = 0;
            for (int s = f; s <= last; ++s) {
                double part = (std::min(hi, s + 1.0) - std::max(lo, double(s))) / step;
                tap[s - f] = static_cast<uint16_t>(std::lround(part * kOne));
                total += tap[s - f];
                if (tap[s - f] > tap[largest]) largest = s - f;
            }
            tap[largest] = static_cast<uint16_t>(tap[largest] + kOne - total);
        }
    }
};

// x * a / 255, rounded, for bytes.
inline uint32_t Premultiply(uint32_t x, uint32_t a) {
    uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// One source row resampled across, colours premultiplied by alpha, in 256ths: r, g, b, a per output pixel.
void Across(const uint8_t* row, const Footprints& columns, uint16_t* out) {
    const int w = static_cast<int>(columns.first.size());
    for (int x = 0; x < w; ++x, out += 4) {
        const uint8_t* p = row + static_cast<size_t>(columns.first[x]) * 4;
        const uint16_t* tap = &columns.taps[static_cast<size_t>(x) * columns.width];
        uint32_t r = 0, g = 0, b = 0, a = 0;
        for (int k = 0, n = columns.count[x]; k < n; ++k, p += 4) {
            const uint32_t alpha = p[3], weight = tap[k];
            if (alpha == 255) {
                r += weight * p[0];
                g += weight * p[1];
                b += weight * p[2];
            } else if (alpha != 0) {
                r += weight * Premultiply(p[0], alpha);
                g += weight * Premultiply(p[1], alpha);
                b += weight * Premultiply(p[2], alpha);
            }
            a += weight * alpha;
        }
        out[0] = static_cast<uint16_t>(r), out[1] = static_cast<uint16_t>(g);
        out[2] = static_cast<uint16_t>(b), out[3] = static_cast<uint16_t>(a);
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
    std::vector<uint16_t> ring(stride * ringRows);
    std::vector<uint32_t> sum(stride);
    std::vector<int> held(ringRows, -1);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        for (int k = 0; k < rows.count[y]; ++k) {
            const int sy = rows.first[y] + k;
            uint16_t* across = &ring[stride * (sy % ringRows)];
            if (held[sy % ringRows] != sy) {
                Across(&src[static_cast<size_t>(sy) * sw * 4], columns, across);
                held[sy % ringRows] = sy;
            }
            const uint32_t wy = rows.taps[static_cast<size_t>(y) * rows.width + k];
            for (size_t i = 0; i < stride; ++i) sum[i] += wy * across[i];
        }
        uint8_t* o = &dst[static_cast<size_t>(y) * stride];
        for (int x = 0; x < width; ++x, o += 4) {
            const uint32_t* s = &sum[static_cast<size_t>(x) * 4];
            // The sums are in 65536ths; alpha back to a byte, the colours divided by it.
            const uint32_t a = (s[3] + (kOne * kOne / 2)) >> 16;
            if (a == 0) continue;  // fully transparent: stays (0, 0, 0, 0)
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(
                    std::min<uint64_t>(255, (uint64_t{s[c]} * 255 + s[3] / 2) / std::max<uint32_t>(s[3], 1)));
            o[3] = static_cast<uint8_t>(std::min<uint32_t>(255, a));
        }
    }
    out->Apply();
    return out;
}

}  // namespace platform
