// The colouring lobby's speed: its first drawn frame from cold picture caches with all 80 pictures coloured
// and with none, its first entry and re-entry, one drawing's decode, and opening a picture from the grid.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/shell/UIMgr.h"
#include "bench/ColouredPage.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/stage/CCStage.h"
#include "platform/backend/Backend.h"
#include "platform/input/EventSystem.h"
#include "platform/render/Downscale.h"
#include "platform/render/Png.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Camera.h"

using namespace platform;

namespace {

// One run of the app at the main menu, with two stores to choose from: every picture coloured (a few
// regions each, as a child leaves a page) and none.
class LobbyRun {
public:
    LobbyRun() {
        m_backend = Backend::Create({.headless = true});
        // Saved as the stage saves them, with their tile images.
        PrefStore::SetCurrent(PrefStore::InMemory());
        for (int i = 0; i < CCLobby::LOBBY_ITEM_CNT; ++i) Drawings::Save(i, ColouredPage(i, 8), "");
        Drawings::ResetClassState();
        m_other = PrefStore::InMemory();
        m_app = std::make_unique<App>(CZ_RESOURCES_DIR);
        m_app->LoadScene();
        m_app->RunFor(1);
    }
    void BackToMenu() {
        UIMgr::Show(eUI::Lobby);
        m_app->RunFor(0.5);
    }
    void UseColouredStore(bool coloured) {
        if (coloured == m_coloured) return;
        m_other = PrefStore::SetCurrent(std::move(m_other));
        m_coloured = coloured;
    }
    // One frame, then that frame drawn (uploads included), as the screen would show it; the seconds each
    // took are added to `phases` (frame, draw).
    void DrawnFrame(double* phases = nullptr) {
        auto t0 = std::chrono::steady_clock::now();
        m_app->Step();
        auto t1 = std::chrono::steady_clock::now();
        m_backend->DrawFrame(m_app->GetEngine());
        auto t2 = std::chrono::steady_clock::now();
        if (phases) {
            phases[0] += std::chrono::duration<double>(t1 - t0).count();
            phases[1] += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    App& GetApp() { return *m_app; }

private:
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<PrefStore> m_other;
    bool m_coloured = true;
    std::unique_ptr<App> m_app;
};

// The mean milliseconds per iteration of each timed part.
void Phases(benchmark::State& state, const double* seconds, std::initializer_list<const char*> names) {
    for (const char* name : names)
        state.counters[name] =
            *seconds++ * 1000 / std::max<double>(1, static_cast<double>(state.iterations()));
}

LobbyRun& Run() {
    static LobbyRun run;
    return run;
}

// Enters the lobby from the main menu with no tile image made yet, or with the line drawings' made.
void EnterFirstTime(benchmark::State& state, bool linesLoaded) {
    LobbyRun& run = Run();
    run.UseColouredStore(true);
    for (auto _ : state) {
        state.PauseTiming();
        run.BackToMenu();
        Drawings::thumbColor.Clear();
        if (!linesLoaded) Drawings::thumbLine.Clear();
        state.ResumeTiming();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    }
    run.BackToMenu();
}

void BM_LobbyFirstEntry(benchmark::State& state) {
    EnterFirstTime(state, false);
}
BENCHMARK(BM_LobbyFirstEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same entry with only the drawings' tile images to make.
void BM_LobbyFirstEntryLinesLoaded(benchmark::State& state) {
    EnterFirstTime(state, true);
}
BENCHMARK(BM_LobbyFirstEntryLinesLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid's entry and its first drawn frame, from cold picture caches, with range(0) pictures coloured
// (0 or all 80): what the child waits for after the press animation.
void BM_LobbyFirstFrame(benchmark::State& state) {
    LobbyRun& run = Run();
    run.UseColouredStore(state.range(0) > 0);
    double phases[3] = {};
    for (auto _ : state) {
        state.PauseTiming();
        run.BackToMenu();
        Drawings::ResetClassState();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        phases[0] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        run.DrawnFrame(phases + 1);
    }
    Phases(state, phases, {"enter_ms", "frame_ms", "draw_ms"});
    run.BackToMenu();
    run.UseColouredStore(true);
}
BENCHMARK(BM_LobbyFirstFrame)->Arg(0)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LobbyReentry(benchmark::State& state) {
    LobbyRun& run = Run();
    run.UseColouredStore(true);
    CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        run.BackToMenu();
        state.ResumeTiming();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    }
    run.BackToMenu();
}
BENCHMARK(BM_LobbyReentry)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a coloured picture from the grid, after the press animation: the stage built, the page and the
// drawing loaded at full size, and its first frame drawn. The free pictures take turns, so the one opened
// is never the one the stage held last.
void BM_StageOpen(benchmark::State& state) {
    LobbyRun& run = Run();
    run.UseColouredStore(true);
    int picture = 0;
    double phases[3] = {};
    for (auto _ : state) {
        state.PauseTiming();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
        run.GetApp().RunFor(0.5);
        picture = (picture + 1) % 6;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        CCStage::cmdEnterStage(picture, 0, "", nullptr);
        phases[0] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        run.DrawnFrame(phases + 1);
    }
    Phases(state, phases, {"enter_ms", "frame_ms", "draw_ms"});
    run.BackToMenu();
}
BENCHMARK(BM_StageOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the grid (range 0) or of the stage (range 1) drawn again with nothing changed: what every
// frame of a scroll or of the stage's effects costs the software renderer.
void BM_SteadyFrame(benchmark::State& state) {
    LobbyRun& run = Run();
    run.UseColouredStore(true);
    CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    if (state.range(0) == 1) CCStage::cmdEnterStage(1, 0, "", nullptr);
    run.GetApp().RunFor(1);
    double phases[2] = {};
    for (auto _ : state) run.DrawnFrame(phases);
    Phases(state, phases, {"frame_ms", "draw_ms"});
    run.BackToMenu();
}
BENCHMARK(BM_SteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeDrawing(benchmark::State& state) {
    std::string text = Drawings::Encode(*ColouredPage(static_cast<int>(state.range(0)), 8));
    for (auto _ : state) benchmark::DoNotOptimize(Drawings::Decode(text));
    state.counters["base64_bytes"] = static_cast<double>(text.size());
}
// A tap on the stage as the child makes it, one frame: the press and the release reach the drawing, the
// region under the finger is filled (the butterfly page's background, its largest region) and written to the
// canvas once, and the effect and the sound start. The GPU upload of the canvas happens when the frame is
// drawn.
void BM_StageTap(benchmark::State& state) {
    LobbyRun& run = Run();
    CCStage::cmdEnterStage(0, 0, "", nullptr);
    run.GetApp().RunFor(1);
    CCStage* stage = CCStage::Instance();
    if (!stage || !stage->m_utDraw) {
        state.SkipWithError("no stage");
        return;
    }
    Vec2 local{20.5f - CCStage::m_nTextureWidth / 2.0f, 20.5f - CCStage::m_nTextureHeight / 2.0f};
    Vec2 screen = Camera::Main()->WorldToScreen(stage->m_utDraw->GetNode().LocalToWorld(local));
    int colour = 1;
    for (auto _ : state) {
        state.PauseTiming();
        CCStage::cmdSelectColor(colour = colour % 8 + 1, 0, "", nullptr);
        state.ResumeTiming();
        auto& events = run.GetApp().GetEngine().Events();
        events.Queue({PointerInput::Kind::Down, 0, screen});
        events.Queue({PointerInput::Kind::Up, 0, screen});
        run.GetApp().Step();
    }
    run.BackToMenu();
}
BENCHMARK(BM_StageTap)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DecodeDrawing)->Arg(0)->Arg(41)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// A line page made into a tile image: the file decoded, then scaled down by area.
void BM_LineThumb(benchmark::State& state) {
    const std::string file = std::string(CZ_RESOURCES_DIR) + "/Texture/Coloring/cc000_07.png";
    for (auto _ : state) {
        auto page = LoadPngFile(file);
        benchmark::DoNotOptimize(Downscale(*page, 295, 354));
    }
}
BENCHMARK(BM_LineThumb)->Unit(benchmark::kMillisecond);

void BM_Downscale(benchmark::State& state) {
    auto page = LoadPngFile(std::string(CZ_RESOURCES_DIR) + "/Texture/Coloring/cc000_07.png");
    for (auto _ : state) benchmark::DoNotOptimize(Downscale(*page, 295, 354));
}
BENCHMARK(BM_Downscale)->Unit(benchmark::kMillisecond);
}  // namespace
