/*
 * Builds the drawings, canvases, colours and requests that the fill tests run on, and reads and
 * writes single pixels as four raw bytes. Every random choice draws from the one generator in
 * RandomScenes, so the scenes depend on the seed and on the order of calls. One draw more or less
 * shifts all that come after it.
 */
#include "tests/coloring/fill/FillFixtures.h"

#include <algorithm>

using platform::Color;
using platform::Texture;

namespace filltest {

Rgba PixelAt(const Texture& t, int x, int y) {
    // Pixels lie row by row at four bytes each: (2, 1) in a texture 5 wide starts at byte 28.
    // Nothing checks the range here, so x and y must lie inside the texture.
    const uint8_t* p = t.Bytes().data() + (x + static_cast<size_t>(y) * t.Width()) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void SetPixelBytes(Texture& t, int x, int y, Rgba c) {
    uint8_t* p = t.Bytes().data() + (x + static_cast<size_t>(y) * t.Width()) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Texture Copy(const Texture& t) {
    Texture copy(0, 0);
    copy.CopyFrom(t);
    return copy;
}

Texture RandomScenes::Line(int W, int H) {
    Texture line(W, H);
    // Below 100 pixels the halved draw gives no stroke or one, equally often, which keeps small
    // drawings from closing up. Stroke may still add more.
    const int strokes = W * H < 100 ? Int(0, 3) / 2 : Int(0, 7);
    for (int s = 0; s < strokes; ++s) Stroke(line, Alpha());
    for (int n = Int(0, W * H / 16); n > 0; --n) {
        SetPixelBytes(line, Int(0, W - 1), Int(0, H - 1), {0, 0, 0, uint8_t(Int(214, 219))});
    }
    return line;
}

Texture RandomScenes::Canvas(int W, int H) {
    Texture canvas(W, H);
    canvas.Fill(Color::White());
    for (int n = Int(0, 5); n > 0; --n) {
        const Rgba c = CanvasColour();
        // The far corner is drawn from the near one onwards, so a patch has at least one pixel and
        // stays on the canvas.
        const int x0 = Int(0, W - 1), y0 = Int(0, H - 1), x1 = Int(x0, W - 1), y1 = Int(y0, H - 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) SetPixelBytes(canvas, x, y, c);
        }
    }
    return canvas;
}

FillPoint RandomScenes::Start(int W, int H) {
    // One start in twenty lies in row H or column W; -1 comes up only as the other coordinate.
    if (Int(0, 19) == 0) return Int(0, 1) ? FillPoint{Int(-1, W), H} : FillPoint{W, Int(-1, H)};
    return {Int(0, W - 1), Int(0, H - 1)};
}

FillRequest RandomScenes::Request(Texture& pattern) {
    const int kind = Int(0, 9);
    if (kind < 3) return {ByteColour(), false, nullptr};
    if (kind < 5) return {{Float(), Float(), Float(), Int(0, 1) ? 1.0f : Float()}, false, nullptr};
    if (kind < 7) return {NearByteColour(), false, nullptr};
    pattern = kind < 9 ? RandomPattern() : Texture(0, 0);
    // The request carries the address of the caller's texture, which must outlive it. One request
    // in ten gets an empty 0 by 0 pattern.
    return {kBlue, true, &pattern};
}

uint8_t RandomScenes::Alpha() {
    const uint8_t alphas[] = {255, 255, 255, 217, 216, 120};
    return alphas[Int(0, 5)];
}

void RandomScenes::Stroke(Texture& line, uint8_t alpha) {
    const int W = line.Width(), H = line.Height();
    const int x0 = Int(0, W - 1), y0 = Int(0, H - 1);
    const int kind = Int(0, 3);  // across, up, diagonally up right, diagonally up left
    const int length = Int(1, std::max(W, H));
    for (int t = 0; t < length; ++t) {
        const int x = kind == 1 ? x0 : x0 + (kind == 3 ? -t : t);
        const int y = kind == 0 ? y0 : y0 + t;
        // No test for y below 0 is needed, since y starts on the canvas and only grows.
        if (x >= 0 && x < W && y < H) SetPixelBytes(line, x, y, {0, 0, 0, alpha});
    }
    if (Int(0, 3) == 0) Stroke(line, alpha);  // a second stroke from a new place, often closing a region
}

Rgba RandomScenes::CanvasColour() {
    const Rgba colours[] = {
        kWhiteBytes, kRedBytes,    kBlueBytes,
        kGreyBytes,  kMarkerBytes, {uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), uint8_t(Int(0, 255)), 255}};
    return colours[Int(0, 5)];
}

Color RandomScenes::ByteColour() {
    const Color colours[] = {kBlue, Color::White(), {200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}, kFillMarker};
    return colours[Int(0, 3)];
}

float RandomScenes::Float() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

// A byte colour with some channels moved by a few millionths, around the equality threshold.
Color RandomScenes::NearByteColour() {
    Color c = ByteColour();
    for (float* channel : {&c.r, &c.g, &c.b, &c.a}) {
        // Nothing is clamped, so a channel at 1 can end slightly above it.
        if (Int(0, 1)) *channel += std::uniform_real_distribution<float>(-8e-6f, 8e-6f)(m_random);
    }
    return c;
}

Texture RandomScenes::RandomPattern() {
    Texture pattern(Int(1, 4), Int(1, 4));
    for (int j = 0; j < pattern.Height(); ++j) {
        for (int i = 0; i < pattern.Width(); ++i) SetPixelBytes(pattern, i, j, CanvasColour());
    }
    return pattern;
}

std::pair<int, int> SceneSize(RandomScenes& random, int scene) {
    // Case 0 has at most 81 pixels, so Line takes its sparse branch; a row of 140 in the last case
    // spans three words.
    switch (scene % 3) {
        case 0:
            return {random.Int(1, 9), random.Int(1, 9)};
        case 1:
            return {random.Int(13, 64), random.Int(13, 64)};
        default:
            return {random.Int(60, 140), random.Int(1, 24)};
    }
}

}  // namespace filltest
