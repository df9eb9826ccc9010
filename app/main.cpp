/*
 * Starts the app, drives it frame by frame and ends it. Arguments, settings and script are checked
 * before the preference store, the app, the adverts and the display are made, so bad input ends
 * the run with 2 and leaves those untouched. Each turn of the loop takes the window's events, lets
 * the script act and then runs one engine frame. In a window the turn first waits for the pacer,
 * which is told after each frame how that frame went; headless turns run without waiting.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/Script.h"
#include "app/shell/Config.h"
#include "coloring/stage/CCStage.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/backend/Backend.h"
#include "platform/os/Heap.h"
#include "platform/os/Log.h"
#include "platform/os/NumberText.h"
#include "platform/store/PrefStore.h"
#include "platform/time/FramePacer.h"
#include "sound/Sound.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

const char* kUsage =
    "usage: crayon-zoo [--data-dir DIR] [--config FILE] [--headless] [--size WxH] [--script FILE] [--help]\n"
    "  --data-dir DIR  where prefs.sqlite3 and config.json live\n"
    "                  (default: $XDG_DATA_HOME/crayon-zoo, else ~/.local/share/crayon-zoo)\n"
    "  --config FILE   settings file (default: config.json in the data folder)\n"
    "  --headless      draw into memory, no window, dummy audio, fixed 1/60 s frames\n"
    "  --size WxH      window or headless surface in pixels (headless default 720x1280)\n"
    "  --script FILE   drive the app with a script (see README); exit 0 when every command ran,\n"
    "                  1 when one failed, 2 when the script cannot be read or parsed\n";

struct Args {
    std::optional<fs::path> dataDir, config, script;
    bool headless = false;
    // Zero stands for no --size; it is handed on as it is in the backend's options.
    int width = 0, height = 0;
};

// Stops at the first bad argument with `error` set and an empty result. When an option is
// repeated, the later value wins. --help needs no case here, because main answers it before
// calling this.
std::optional<Args> ParseArgs(int argc, char** argv, std::string& error) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so that the loop
        // does not read it again as an option: after `--config --headless` the file is named
        // "--headless".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--data-dir" || arg == "--config" || arg == "--script" || arg == "--size") {
            auto v = value();
            if (!v) return (error = arg + " needs a value"), std::nullopt;
            if (arg == "--data-dir") a.dataDir = *v;
            if (arg == "--config") a.config = *v;
            if (arg == "--script") a.script = *v;
            if (arg == "--size") {
                // Splits at the first x: "720x1280" gives 720 and 1280, while "720" has no x and
                // leaves both sides empty. Each side must lie within 16 to 8192.
                auto x = v->find('x');
                auto w = x == std::string::npos ? std::nullopt : ParseInt32(v->substr(0, x));
                auto h = x == std::string::npos ? std::nullopt : ParseInt32(v->substr(x + 1));
                if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
                    return (error = "--size wants WxH, e.g. 720x1280"), std::nullopt;
                a.width = *w;
                a.height = *h;
            }
        } else {
            return (error = "unknown option " + arg), std::nullopt;
        }
    }
    return a;
}

// An environment variable that is set but empty counts as unset. With neither variable the folder
// is relative to the working directory.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "crayon-zoo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/crayon-zoo";
    return fs::path(".crayon-zoo");
}

// Sleeps until the pacer's next frame, or less when input comes, but never past its earliest.
void WaitForFrame(Backend& backend, const FramePacer& pacer) {
    double now = backend.Seconds();
    // Input cannot cut this sleep short, unlike the wait below, so a stream of events does not
    // push the frame rate past the pacer's limit.
    if (now < pacer.EarliestFrame()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(pacer.EarliestFrame() - now));
        // The sleep may have overrun, so the time is read again before deciding whether any wait
        // is left.
        now = backend.Seconds();
    }
    if (now < pacer.NextFrame()) backend.WaitEvents(pacer.NextFrame() - now);
}

// One frame in a window: real time, drawn only when it changed the picture.
FramePacer::Report WindowFrame(Engine& engine, Backend& backend, bool scripted, double& last) {
    FramePacer::Report report;
    report.start = backend.Seconds();
    // The step is capped: after a stall of 3 s the app moves on by 0.1 s, so tweens do not jump to
    // their end. `last` still takes the real time, so the rest of the stall is dropped and not
    // caught up later.
    engine.Frame(std::min(report.start - last, 0.1));
    last = report.start;
    report.visible = backend.Visible();
    report.presented = backend.Present(engine);
    // A script's input moves in app time, so it wants every frame, as do running tweens.
    report.animating = scripted || engine.Tweens().Running() > 0;
    // The scheduler's wake time is on the app clock, which the cap can hold behind real time, so
    // the pacer gets the seconds left and not a point in time. It is read after the frame, to
    // include what that frame scheduled.
    if (auto wake = engine.GetScheduler().NextWake()) report.nextWake = *wake - engine.GetClock().Now();
    return report;
}

// What would be lost when the app ends now: the drawing of the current visit, and the sound settings, which
// the options panel stores only when it closes.
void StoreWhatLivesInMemory() {
    CCStage::SaveOpenDrawing();
    Sound::SaveSettings();
}

}  // namespace

int main(int argc, char** argv) {
    TuneHeapForImages();
    // Looked for among all arguments first, so the help wins even beside an unknown option.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::cout << kUsage;
            return 0;
        }
    std::string error;
    auto args = ParseArgs(argc, argv, error);
    if (!args) {
        std::cerr << "crayon-zoo: " << error << "\n" << kUsage;
        return 2;
    }
    fs::path dataDir = args->dataDir.value_or(DefaultDataDir());
    fs::path configFile = args->config.value_or(dataDir / "config.json");
    // The default settings file may be missing, but one named with --config must load, or the run
    // ends here.
    if (args->config || fs::exists(configFile)) {
        if (auto err = Config::LoadFile(configFile, Config::Current())) {
            std::cerr << "crayon-zoo: " << *err << "\n";
            return 2;
        }
    }
    std::optional<Script> script;
    if (args->script) {
        script = Script::Load(*args->script, error);
        if (!script) {
            std::cerr << "crayon-zoo: " << error << "\n";
            return 2;
        }
    }

    PrefStore::SetCurrent(PrefStore::OpenFile(dataDir / "prefs.sqlite3"));
    App app(DefaultResourcesDir(argv[0]));
    // After the app, so that it goes first: its thread stops before the engine it reports to.
    ads::SimulatedSdkOptions adOptions;
    adOptions.fillRate = Config::Current().adFillRate;
    adOptions.latencySeconds = Config::Current().adLatencySeconds;
    ads::SimulatedSdk adsSdk(adOptions);
    ads::AdsSdk::SetCurrent(&adsSdk);
    Backend::Options options;
    options.headless = args->headless;
    options.width = args->width;
    options.height = args->height;
    auto backend = Backend::Create(options);
    if (!backend) {
        std::cerr << "crayon-zoo: cannot start the display (try --headless)\n";
        return 1;
    }
    if (!app.LoadScene()) return 1;

    Engine& engine = app.GetEngine();
    // Taken after the scene is loaded, so that the loading time does not count in the first step.
    double last = backend->Seconds();
    FramePacer pacer(backend->Pacing());
    int exitCode = 0;
    // Headless without a script shows the start for two seconds of app time and ends.
    double headlessEnd = 2.0;
    for (;;) {
        if (!backend->Headless()) WaitForFrame(*backend, pacer);
        if (!backend->PumpEvents(engine.Events())) break;
        // Sent to the background, the app may never come back.
        if (backend->TakeBackgrounded()) StoreWhatLivesInMemory();
        // The script acts before the frame, and its end or failure leaves the loop without running
        // another one.
        if (script) {
            auto status = script->Tick(engine, backend.get());
            if (status == Script::Status::Failed) {
                std::cerr << "crayon-zoo: script " << args->script->string() << ": " << script->Error()
                          << "\n";
                exitCode = 1;
                break;
            }
            if (status == Script::Status::Done) break;
        } else if (backend->Headless() && engine.GetClock().Now() >= headlessEnd) {
            break;
        }
        if (backend->Headless()) {
            adsSdk.Settle();
            // Without an argument the step is not measured: at the 1/60 s named in the usage text,
            // the two seconds of `headlessEnd` take about 120 frames, however fast the machine is.
            engine.Frame();
        } else {
            pacer.Finished(WindowFrame(engine, *backend, script.has_value(), last));
        }
    }
    // The loop is left only by break, so a failed script comes through here too, while the app and
    // the backend still exist.
    StoreWhatLivesInMemory();
    return exitCode;
}
