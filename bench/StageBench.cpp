// Leaving the colouring stage: the drawing encoded as PNG, then Base64, then written to the store file
// (committed before it returns), as the stage's save does for a typical coloured page.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/ColouredPage.h"
#include "platform/os/Base64.h"
#include "platform/render/Png.h"
#include "platform/store/PrefStore.h"

using namespace platform;

namespace {

void BM_SaveDrawing(benchmark::State& state) {
    // The butterfly with every region coloured.
    auto canvas = ColouredPage(0, -1);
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
