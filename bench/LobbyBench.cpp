// The colouring lobby's speed: building it with all 80 pictures coloured on the first entry of a run (80
// drawings to decode and 80 line drawings to load), entering again with everything cached, and one
// drawing's decode alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/shell/UIMgr.h"
#include "coloring/lobby/CCLobby.h"
#include "coloring/stage/CCStage.h"
#include "platform/backend/Backend.h"
#include "platform/os/Base64.h"
#include "platform/os/NumberText.h"
#include "platform/render/Png.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Camera.h"

using namespace platform;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 864;

// A coloured page as the stage saves it: flat regions of a few colours with ragged borders, white between.
std::string ColouredDrawing(int picture) {
    static const Color kColours[] = {{1, 0.4f, 0.4f, 1},  {0.4f, 0.8f, 0.3f, 1}, {0.3f, 0.6f, 1, 1},
                                     {1, 0.85f, 0.3f, 1}, {0.7f, 0.4f, 0.9f, 1}, {1, 1, 1, 1}};
    Texture canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int cell = (x + (y * 7 + picture * 13) % 41) / 90 + ((y + (x * 3) % 29) / 108) * 3 + picture;
            canvas.SetPixel(x, y, kColours[cell % 6]);
        }
    return Base64Encode(EncodePng(canvas));
}

// One run of the app at the main menu, with every picture coloured in the store.
class LobbyRun {
public:
    LobbyRun() {
        m_backend = Backend::Create({.headless = true});
        PrefStore::SetCurrent(PrefStore::InMemory());
        for (int i = 0; i < CCLobby::LOBBY_ITEM_CNT; ++i)
            PrefStore::Current().SetString("COLORING_" + FormatInt(i), ColouredDrawing(i));
        m_app = std::make_unique<App>(CZ_RESOURCES_DIR);
        m_app->LoadScene();
        m_app->RunFor(1);
    }
    void BackToMenu() {
        UIMgr::Show(eUI::Lobby);
        m_app->RunFor(0.5);
    }
    App& GetApp() { return *m_app; }

private:
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<App> m_app;
};

LobbyRun& Run() {
    static LobbyRun run;
    return run;
}

// Enters the lobby from the main menu with no drawing decoded yet, and with the line drawings still to load
// or already loaded.
void EnterFirstTime(benchmark::State& state, bool linesLoaded) {
    LobbyRun& run = Run();
    for (auto _ : state) {
        state.PauseTiming();
        run.BackToMenu();
        CCLobby::mapColor.clear();
        if (!linesLoaded) CCLobby::mapLine.clear();
        state.ResumeTiming();
        CCLobby::cmdEnterLobby(0, 0, "", nullptr);
    }
    run.BackToMenu();
}

void BM_LobbyFirstEntry(benchmark::State& state) {
    EnterFirstTime(state, false);
}
BENCHMARK(BM_LobbyFirstEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same entry with only the 80 drawings to decode, to set beside 80 times BM_DecodeDrawing.
void BM_LobbyFirstEntryLinesLoaded(benchmark::State& state) {
    EnterFirstTime(state, true);
}
BENCHMARK(BM_LobbyFirstEntryLinesLoaded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LobbyReentry(benchmark::State& state) {
    LobbyRun& run = Run();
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

void BM_DecodeDrawing(benchmark::State& state) {
    std::string text = ColouredDrawing(static_cast<int>(state.range(0)));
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
