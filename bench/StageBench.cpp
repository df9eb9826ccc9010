// Leaving the colouring stage: the drawing encoded as PNG, then Base64, then written to the store file
// (committed before it returns), as the stage's save does for a typical coloured page.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "coloring/fill/BucketFill.h"
#include "platform/os/Base64.h"
#include "platform/render/Png.h"
#include "platform/resources/Resources.h"
#include "platform/store/PrefStore.h"

using namespace platform;

namespace {

// The butterfly page coloured the way a child would: every region of the line image filled with one of a
// few palette colours, the lines' soft edges filled beneath them.
std::shared_ptr<Texture> ColouredPage() {
    Resources::SetRoot(CZ_RESOURCES_DIR);
    auto line = Resources::Load<Texture>("Texture/Coloring/cc000_00");
    auto canvas = std::make_shared<Texture>(720, 864);
    canvas->Fill(Color::White());
    if (!line) return canvas;
    static const Color kColours[] = {{1, 0.32f, 0.32f, 1}, {0.36f, 1, 0.3f, 1},  {0.2f, 0.5f, 1, 1},
                                     {1, 0.96f, 0.29f, 1}, {0.97f, 0.25f, 1, 1}, {0.31f, 0.96f, 1, 1}};
    OpenMask mask(*line);
    BucketFill fill;
    int next = 0;
    for (int y = 0; y < 864; y += 6)
        for (int x = 0; x < 720; x += 6) {
            auto px = canvas->Bytes().subspan((static_cast<size_t>(y) * 720 + x) * 4, 4);
            bool white = px[0] == 255 && px[1] == 255 && px[2] == 255;
            if (!white || !mask.IsOpen(x, y)) continue;
            FillRequest request;
            request.color = kColours[next++ % std::size(kColours)];
            fill.Fill(*canvas, mask, {x, y}, request);
        }
    return canvas;
}

void BM_SaveDrawing(benchmark::State& state) {
    auto canvas = ColouredPage();
    auto dir = std::filesystem::temp_directory_path() / "crayon-zoo-bench-save";
    std::filesystem::remove_all(dir);
    auto store = PrefStore::OpenFile(dir / "prefs.sqlite3");
    size_t pngBytes = 0;
    for (auto _ : state) {
        auto png = EncodePng(*canvas);
        pngBytes = png.size();
        store->SetString("COLORING_0", Base64Encode(png));
    }
    state.counters["png_bytes"] = static_cast<double>(pngBytes);
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
