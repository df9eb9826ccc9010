// The bucket fill on the default 720 x 864 canvas: the step-by-step reference against the stage's fill,
// with a memcpy of the canvas as the floor that no fill of the whole canvas can beat.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "coloring/fill/BucketFill.h"
#include "coloring/fill/FillLiteral.h"
#include "coloring/fill/OpenMask.h"
#include "coloring/fill/PointQueue.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"

namespace {

using platform::Color;
using platform::Texture;

constexpr int kW = 720;
constexpr int kH = 864;

// Two palette colours, taken in turn so that every fill repaints its whole region.
constexpr Color kColours[2] = {{255 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1},
                               {40 / 255.0f, 150 / 255.0f, 1, 1}};

enum class Shape {
    Whole,   // no lines: the whole canvas is one region
    Fifth,   // a closed square of 352 x 353 pixels, a fifth of the canvas
    Small,   // a closed square of 20 x 20 pixels
    Around,  // everything but a closed square in the middle, tapped left of it
};

struct Scene {
    Texture line{kW, kH};
    FillPoint start;
};

// Draws a 2-pixel opaque outline around the w x h pixels from (x, y).
void Outline(Texture& line, int x, int y, int w, int h) {
    for (int j = y - 2; j < y + h + 2; ++j) {
        for (int i = x - 2; i < x + w + 2; ++i) {
            if (i < x || i >= x + w || j < y || j >= y + h) line.SetPixel(i, j, Color::Black());
        }
    }
}

Scene MakeScene(Shape shape) {
    Scene scene;
    switch (shape) {
        case Shape::Whole:
            scene.start = {kW / 2, kH / 2};
            break;
        case Shape::Fifth:
            Outline(scene.line, 180, 250, 352, 353);
            scene.start = {300, 400};
            break;
        case Shape::Small:
            Outline(scene.line, 350, 420, 20, 20);
            scene.start = {360, 430};
            break;
        case Shape::Around:
            Outline(scene.line, 260, 330, 200, 200);
            scene.start = {100, 430};
            break;
    }
    return scene;
}

Texture WhiteCanvas() {
    Texture canvas(kW, kH);
    canvas.Fill(Color::White());
    return canvas;
}

void BM_FillLiteral(benchmark::State& state, Shape shape) {
    const Scene scene = MakeScene(shape);
    Texture canvas = WhiteCanvas();
    PointQueue queue(static_cast<size_t>(kW) * kH + 4);
    int turn = 0;
    for (auto _ : state) {
        const FillResult result = LiteralFill(canvas, scene.line, scene.start, {kColours[turn++ & 1]}, queue);
        if (result.status != FillStatus::Filled) state.SkipWithError("the fill did not fill");
        benchmark::DoNotOptimize(canvas.Bytes().data());
    }
}

void BM_FillFast(benchmark::State& state, Shape shape) {
    const Scene scene = MakeScene(shape);
    const OpenMask mask(scene.line);
    Texture canvas = WhiteCanvas();
    BucketFill fill;
    int turn = 0;
    for (auto _ : state) {
        const FillResult result = fill.Fill(canvas, mask, scene.start, {kColours[turn++ & 1]});
        if (result.status != FillStatus::Filled) state.SkipWithError("the fill did not fill");
        benchmark::DoNotOptimize(canvas.Bytes().data());
    }
}

// The background of a shipped drawing, tapped in its corner.
void BM_FillFastPage(benchmark::State& state) {
    const std::shared_ptr<Texture> line =
        platform::LoadPngFile(std::string(CZ_RESOURCES_DIR) + "/Texture/Coloring/cc000_00.png");
    if (line == nullptr) {
        state.SkipWithError("no drawing");
        return;
    }
    const OpenMask mask(*line);
    Texture canvas(line->Width(), line->Height());
    canvas.Fill(Color::White());
    BucketFill fill;
    int turn = 0;
    for (auto _ : state) {
        const FillResult result = fill.Fill(canvas, mask, {1, 1}, {kColours[turn++ & 1]});
        if (result.status != FillStatus::Filled) state.SkipWithError("the fill did not fill");
        benchmark::DoNotOptimize(canvas.Bytes().data());
    }
}

void BM_CanvasMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(static_cast<size_t>(kW) * kH * 4, 255);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Once per picture: the line image turned into the mask that the fills read.
void BM_OpenMaskBuild(benchmark::State& state) {
    const Scene scene = MakeScene(Shape::Fifth);
    for (auto _ : state) {
        OpenMask mask(scene.line);
        benchmark::DoNotOptimize(mask.Row(0));
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_FillLiteral, whole, Shape::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillFast, whole, Shape::Whole)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillLiteral, fifth, Shape::Fifth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillFast, fifth, Shape::Fifth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillLiteral, small, Shape::Small)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillFast, small, Shape::Small)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillLiteral, around, Shape::Around)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillFast, around, Shape::Around)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillFastPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenMaskBuild)->Unit(benchmark::kMicrosecond);
