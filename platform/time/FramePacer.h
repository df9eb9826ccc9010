#pragma once

#include <optional>

namespace platform {

// When a window's main loop runs its next frame. While something moves, at the display's rate; while
// nothing does, rarely, so an idle window costs next to nothing (input wakes the loop at once, and the
// slow frames still run timed sequences, components' Update and work posted from other threads); while the
// window is hidden, slowly. All times are real seconds on one clock.
class FramePacer {
public:
    struct Settings {
        double displayPeriod = 1.0 / 60;  // one refresh of the display
        double idlePeriod = 0.1;          // the longest gap between frames while nothing moves
        double hiddenPeriod = 0.1;        // the gap between frames while the window is hidden
    };

    // What a frame did, told once it is over.
    struct Report {
        double start = 0;        // when it began
        bool visible = true;     // the window can be seen
        bool presented = false;  // it drew something new and showed it
        bool animating = false;  // something moves whether drawn or not: tweens, a held pointer, a script
        std::optional<double> nextWake;  // seconds from its start until a timed sequence is due
    };

    explicit FramePacer(Settings settings) : m_settings(settings) {}

    void Finished(const Report& frame);
    // When the next frame runs unless input comes first.
    double NextFrame() const { return m_next; }
    // No frame runs before this, not even for input, so neither a renderer without vsync nor a stream of
    // input makes frames come faster than the display shows them.
    double EarliestFrame() const { return m_earliest; }

private:
    Settings m_settings;
    double m_next = 0, m_earliest = 0;
};

}  // namespace platform
