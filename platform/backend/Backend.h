#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace platform {

class Engine;
class EventSystem;

// The OS side of a run: a window with mouse, touch and wheel and real audio, or headless drawing into
// memory with SDL's software renderer and dummy audio. Both draw with the same code.
class Backend {
public:
    struct Options {
        bool headless = false;
        int width = 0, height = 0;  // 0: choose (headless 720 x 1280, a window fitting the display)
        std::string title = "Crayon Zoo";
    };

    // Returns nullptr (and logs why) when SDL cannot give what is asked.
    static std::unique_ptr<Backend> Create(const Options& options);
    virtual ~Backend() = default;

    // Moves OS input into the event system; false once the user asked to quit.
    virtual bool PumpEvents(EventSystem& events) = 0;
    // Draws the frame and shows it (a window) or does nothing (headless).
    virtual void Present(Engine& engine) = 0;
    // Draws the frame into the window's back buffer or the headless surface, without showing it.
    virtual void DrawFrame(Engine& engine) = 0;
    // Draws the frame into memory and returns it (rows bottom-up, like every texture).
    virtual std::shared_ptr<Texture> Capture(Engine& engine) = 0;
    // Seconds of real time since start.
    virtual double Seconds() const = 0;
    virtual bool Headless() const = 0;
    // Whether the app was sent to the background (phones) since the last call.
    virtual bool TakeBackgrounded() { return false; }
};

}  // namespace platform
