#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/time/FramePacer.h"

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
    // Returns when an event is waiting or `seconds` have passed (headless: at once).
    virtual void WaitEvents(double seconds) = 0;
    // A window: draws the frame and shows it, unless it looks like the one the window shows already or the
    // window cannot be seen. Headless: does nothing. Whether a new frame was shown.
    virtual bool Present(Engine& engine) = 0;
    // Whether the window can be seen: false while it is minimised or hidden.
    virtual bool Visible() const = 0;
    // How often the display shows a new frame, for pacing a window's frames.
    virtual FramePacer::Settings Pacing() const = 0;
    // Draws the frame into the window's back buffer or the headless surface, without showing it.
    virtual void DrawFrame(Engine& engine) = 0;
    // Draws the frame into memory and returns it (rows bottom-up, like every texture).
    virtual std::shared_ptr<Texture> Capture(Engine& engine) = 0;
    // Seconds of real time since start.
    virtual double Seconds() const = 0;
    virtual bool Headless() const = 0;
    // Whether the app was sent to the background (phones) since the last call.
    virtual bool TakeBackgrounded() { return false; }
    // Tells the backend, as the OS would, that the app goes to the background: the next PumpEvents sees it.
    virtual void SendToBackground() {}
};

}  // namespace platform
