#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/backend/Backend.h"
#include "platform/backend/MixerAudio.h"
#include "platform/backend/SdlRenderer.h"
#include "platform/backend/SdlText.h"
#include "platform/engine/Engine.h"
#include "platform/input/EventSystem.h"
#include "platform/os/Log.h"
#include "platform/os/Url.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

class SdlBackend : public Backend {
public:
    ~SdlBackend() override {
        TextRasterizer::SetCurrent(nullptr);
        AudioDevice::SetCurrent(nullptr);
        SetUrlOpener({});
        m_text.reset();
        m_audio.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_surface) SDL_FreeSurface(m_surface);
        TTF_Quit();
        SDL_Quit();
    }

    bool Init(const Options& options) {
        m_headless = options.headless;
        m_start = std::chrono::steady_clock::now();
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        if (m_headless) {
            SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            LogError(std::string("SDL: ") + SDL_GetError());
            return false;
        }
        bool ok = m_headless ? InitHeadless(options) : InitWindow(options);
        if (!ok) return false;
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        m_draw = std::make_unique<SdlRenderer>(m_renderer);
        m_text = std::make_unique<SdlText>();
        TextRasterizer::SetCurrent(m_text.get());
        m_audio = std::make_unique<MixerAudio>();
        if (m_audio->Ready()) AudioDevice::SetCurrent(m_audio.get());
        if (m_headless) {
            // Runs without a display (tests, scripts) never start a browser: they say what they would open.
            SetUrlOpener([](const std::string& url) {
                LogInfo("OpenUrl: headless, not opening " + url);
                return true;
            });
        } else {
            SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        }
        UpdateScreenSize();
        return true;
    }

    bool PumpEvents(EventSystem& events) override {
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    m_backgrounded = true;
                    break;
                case SDL_WINDOWEVENT:
                    WindowEvent(e.window.event);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    events.Queue(
                        {e.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up, 0,
                         MouseToScreen(e.button.x, e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    events.Queue({PointerInput::Kind::Move, 0, MouseToScreen(e.motion.x, e.motion.y)});
                    break;
                case SDL_MOUSEWHEEL: {
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    float amount = e.wheel.preciseY;
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
                    events.Queue({PointerInput::Kind::Wheel, 0, MouseToScreen(mx, my), amount});
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    Finger(e.tfinger, e.type, events);
                    break;
                default:
                    break;
            }
        }
        return running;
    }

    void WaitEvents(double seconds) override {
        if (m_headless || seconds <= 0) return;
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
    }

    bool Present(Engine& engine) override {
        if (m_headless || !m_visible) return false;
        m_frame.Clear();
        engine.Draw(m_frame);
        if (m_shownValid && m_frame == m_shown) return false;
        m_frame.Replay(*m_draw);
        SDL_RenderPresent(m_renderer);
        std::swap(m_frame, m_shown);
        m_shownValid = true;
        return true;
    }

    bool Visible() const override { return m_visible; }

    FramePacer::Settings Pacing() const override {
        FramePacer::Settings pacing;
        SDL_DisplayMode mode;
        int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
            pacing.displayPeriod = 1.0 / mode.refresh_rate;
        return pacing;
    }

    void DrawFrame(Engine& engine) override { engine.Draw(*m_draw); }

    std::shared_ptr<Texture> Capture(Engine& engine) override {
        engine.Draw(*m_draw);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        auto shot = std::make_shared<Texture>(w, h);
        auto bytes = shot->Bytes();
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bytes.data(), w * 4) != 0)
            return nullptr;
        // SDL's rows run top-down; turned over in place.
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(bytes.begin() + y * row, bytes.begin() + (y + 1) * row,
                             bytes.begin() + (h - 1 - y) * row);
        if (!m_headless) {
            SDL_RenderPresent(m_renderer);
            m_shownValid = false;
        }
        return shot;
    }

    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    bool Headless() const override { return m_headless; }
    bool TakeBackgrounded() override { return std::exchange(m_backgrounded, false); }
    void SendToBackground() override {
        SDL_Event e{};
        e.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&e);
    }

private:
    bool InitHeadless(const Options& o) {
        int w = o.width > 0 ? o.width : 720, h = o.height > 0 ? o.height : 1280;
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_surface) return Fail("surface");
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        return m_renderer || Fail("software renderer");
    }

    bool InitWindow(const Options& o) {
        int w = o.width, h = o.height;
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, 720, 1280};
            SDL_GetDisplayUsableBounds(0, &usable);
            h = std::min(1280, static_cast<int>(usable.h * 0.92));
            w = h * 9 / 16;
        }
        m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) return Fail("window");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        return m_renderer || Fail("renderer");
    }

    bool Fail(const char* what) {
        LogError(std::string("SDL ") + what + ": " + SDL_GetError());
        return false;
    }

    void WindowEvent(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                m_visible = false;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_EXPOSED:
                m_visible = true;
                m_shownValid = false;  // what the window shows may be gone
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreenSize();
                m_shownValid = false;
                break;
            default:
                break;
        }
    }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        Screen::SetSize(w, h);
        m_pixelScaleX = m_pixelScaleY = 1;
        if (m_window) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(m_window, &ww, &wh);
            if (ww > 0 && wh > 0) {
                m_pixelScaleX = float(w) / ww;
                m_pixelScaleY = float(h) / wh;
            }
        }
    }

    Vec2 MouseToScreen(int x, int y) const {
        return {x * m_pixelScaleX, Screen::Height() - y * m_pixelScaleY};
    }

    void Finger(const SDL_TouchFingerEvent& f, Uint32 type, EventSystem& events) {
        Vec2 pos{f.x * Screen::Width(), (1 - f.y) * Screen::Height()};
        if (type == SDL_FINGERDOWN) m_fingers[f.fingerId] = m_nextFinger++;
        auto it = m_fingers.find(f.fingerId);
        if (it == m_fingers.end()) return;
        auto kind = type == SDL_FINGERDOWN ? PointerInput::Kind::Down
                    : type == SDL_FINGERUP ? PointerInput::Kind::Up
                                           : PointerInput::Kind::Move;
        events.Queue({kind, it->second, pos});
        if (type == SDL_FINGERUP) m_fingers.erase(it);
    }

    bool m_headless = false;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderer> m_draw;
    // The frame being made, and the one the window shows (when m_shownValid) to tell whether it changed.
    DrawList m_frame, m_shown;
    bool m_shownValid = false;
    bool m_visible = true;
    std::unique_ptr<SdlText> m_text;
    std::unique_ptr<MixerAudio> m_audio;
    std::chrono::steady_clock::time_point m_start;
    std::map<SDL_FingerID, int> m_fingers;
    int m_nextFinger = 1;
    float m_pixelScaleX = 1, m_pixelScaleY = 1;
    bool m_backgrounded = false;
};

}  // namespace

std::unique_ptr<Backend> Backend::Create(const Options& options) {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->Init(options)) return nullptr;
    return backend;
}

}  // namespace platform
