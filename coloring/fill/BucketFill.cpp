/*
 * Checks the input, lets m_flood find the region as rows of bits, then paints the runs of those
 * bits into the canvas bytes. The paint methods read the rows and width that m_flood holds after
 * Run, so Run must come first in each fill. The guard is asked between the two, before any
 * painting, so a stopped fill uploads nothing.
 */
#include "coloring/fill/BucketFill.h"

#include <algorithm>
#include <cstring>

#include "coloring/fill/FillBits.h"
#include "coloring/fill/FillPixels.h"

using platform::Color;
using platform::Texture;

namespace {

bool CanFill(const Texture& canvas, const OpenMask& mask, FillPoint start) {
    const int W = canvas.Width();
    const int H = canvas.Height();
    if (start.x < 0 || start.y < 0 || start.x >= W || start.y >= H) return false;
    return !mask.Empty() && mask.Width() == W && mask.Height() == H;
}

// Copies pattern pixels (x mod pw, y mod ph) for x in [l, r) of canvas row y.
void CopyPattern(uint8_t* canvasRow, int l, int r, const Texture& pattern, int y) {
    const int pw = pattern.Width();
    const uint8_t* source = pattern.Bytes().data() + static_cast<size_t>(y % pattern.Height()) * pw * 4;
    // Each copy stops at the pattern's right edge. With pw 4, l 3 and r 9 the copies are 1 pixel
    // from column 3, 4 from column 0 and 1 from column 0.
    for (int x = l; x < r;) {
        const int from = x % pw;
        const int count = std::min(pw - from, r - x);
        std::memcpy(canvasRow + x * 4, source + from * 4, count * 4);
        x += count;
    }
}

// A pixel anywhere that already holds the marker takes the pattern too, as the fill's last pass does.
void ReplaceMarkers(uint8_t* canvas, int W, int H, const Texture& pattern) {
    // These are the bytes of kFillMarker. Neighbouring byte values differ by 1/255, whose square
    // is far above 1e-10, so comparing whole words finds the same pixels as ColorsEqual.
    const uint32_t marker = PackPixel(255, 0, 255, 0);
    for (int y = 0; y < H; ++y) {
        uint8_t* row = canvas + static_cast<size_t>(y) * W * 4;
        for (int x = fillpixels::Find(row, 0, W, marker); x < W; x = fillpixels::Find(row, x + 1, W, marker))
            CopyPattern(row, x, x + 1, pattern, y);
    }
}

}  // namespace

FillResult BucketFill::Fill(Texture& canvas, const OpenMask& mask, FillPoint start,
                            const FillRequest& request) {
    const Color F = FillColor(request);
    if (!IsFiniteColor(F) || !CanFill(canvas, mask, start)) return {};
    m_flood.Run(canvas.Bytes(), mask, StoredPixelEqualTo(F), start);
    if (const auto stoppedAt = m_guard.Check(m_flood, mask, start))
        return {FillStatus::QueueGuard, *stoppedAt};

    uint8_t* pixels = canvas.Bytes().data();
    if (request.pattern) {
        const Texture* pattern = request.patternTexture;
        // An empty pattern must be caught before painting, since CopyPattern divides by its width
        // and height.
        if (pattern == nullptr || pattern->Bytes().empty()) return {};
        PaintPattern(pixels, *pattern);
        ReplaceMarkers(pixels, canvas.Width(), canvas.Height(), *pattern);
    } else {
        PaintColor(pixels, PackPixel(Texture::ToByte(F.r), Texture::ToByte(F.g), Texture::ToByte(F.b),
                                     Texture::ToByte(F.a)));
    }
    canvas.Apply();
    return {FillStatus::Filled, 0};
}

void BucketFill::PaintColor(uint8_t* canvas, uint32_t pixel) const {
    const size_t rowBytes = static_cast<size_t>(m_flood.Width()) * 4;
    for (int y : m_flood.Rows()) {
        uint8_t* row = canvas + y * rowBytes;
        fillbits::ForEachRun(m_flood.RegionRow(y), m_flood.WordsPerRow(),
                             [&](int l, int r) { fillpixels::Fill(row + l * 4, r - l, pixel); });
    }
}

void BucketFill::PaintPattern(uint8_t* canvas, const Texture& pattern) const {
    const size_t rowBytes = static_cast<size_t>(m_flood.Width()) * 4;
    for (int y : m_flood.Rows()) {
        uint8_t* row = canvas + y * rowBytes;
        // l, r and y are canvas coordinates, so the tiles line up from one run, and one fill, to
        // the next.
        fillbits::ForEachRun(m_flood.RegionRow(y), m_flood.WordsPerRow(),
                             [&](int l, int r) { CopyPattern(row, l, r, pattern, y); });
    }
}
