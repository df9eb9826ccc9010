/*
 * Floods a float copy of the canvas through a queue of points, turns marker pixels into pattern if
 * asked, and writes the copy back. Every early return comes before SetPixels, so a refused or
 * stopped fill leaves the canvas as it was. The line image decides where the flood may spread,
 * while the copy's own colours tell which points are done.
 */
#include "coloring/fill/FillLiteral.h"

#include <cstdint>
#include <vector>

using platform::Color;
using platform::Texture;

namespace {

// Floods D from `start`; returns the queue size at which the guard stopped it, or -1 when it ran out.
int64_t Flood(std::vector<Color>& D, const std::vector<Color>& L, int W, int H, FillPoint start, Color F,
              PointQueue& queue) {
    const size_t limit = static_cast<size_t>(W) * H;
    queue.Clear();
    // The start is queued without asking CheckValidity, so it is painted even on a line pixel.
    queue.Push(start);
    while (!queue.Empty()) {
        const FillPoint p = queue.Pop();
        // The popped point no longer counts: a 100 x 100 canvas stops the flood once 10001 others
        // still wait.
        if (queue.Size() > limit) return static_cast<int64_t>(queue.Size());
        Color& pixel = D[p.x + static_cast<size_t>(p.y) * W];
        // Duplicates end here, so each pixel spreads at most once. A start that already equals F
        // ends the flood at once.
        if (ColorsEqual(pixel, F)) continue;
        pixel = F;
        const FillPoint neighbours[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (const FillPoint& n : neighbours) {
            if (CheckValidity(n, L, W, H)) queue.Push(n);
        }
    }
    return -1;
}

// Replaces every marker pixel of D, wherever it is, by the pattern tiled from the canvas origin.
void PatternPass(std::vector<Color>& D, int W, int H, const std::vector<Color>& P, int pw, int ph) {
    for (int i = 0; i < W; ++i) {
        for (int j = 0; j < H; ++j) {
            Color& pixel = D[i + static_cast<size_t>(j) * W];
            // With pw 4 and ph 2, pixel (9, 5) takes element 1 + 1 * 4 = 5.
            if (ColorsEqual(pixel, kFillMarker)) pixel = P[(i % pw) + static_cast<size_t>(j % ph) * pw];
        }
    }
}

}  // namespace

bool CheckValidity(FillPoint p, std::span<const Color> colors, int width, int height) {
    // Without this test x = width would read the first pixel of the next row.
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return false;
    const size_t at = p.x + static_cast<size_t>(p.y) * width;
    return at < colors.size() && colors[at].a < 0.85f;
}

FillResult LiteralFill(Texture& canvas, const Texture& line, FillPoint start, const FillRequest& request,
                       PointQueue& queue) {
    const Color F = FillColor(request);
    const int W = canvas.Width();
    const int H = canvas.Height();
    if (!IsFiniteColor(F)) return {};
    if (start.x < 0 || start.y < 0 || start.x >= W || start.y >= H) return {};
    if (line.Width() != W || line.Height() != H) return {};

    std::vector<Color> D = canvas.GetPixels();
    const std::vector<Color> L = line.GetPixels();
    const int64_t stoppedAt = Flood(D, L, W, H, start, F, queue);
    if (stoppedAt >= 0) return {FillStatus::QueueGuard, stoppedAt};

    if (request.pattern) {
        if (request.patternTexture == nullptr) return {};
        const std::vector<Color> P = request.patternTexture->GetPixels();
        if (P.empty()) return {};
        PatternPass(D, W, H, P, request.patternTexture->Width(), request.patternTexture->Height());
    }
    canvas.SetPixels(D);
    canvas.Apply();
    return {FillStatus::Filled, 0};
}
