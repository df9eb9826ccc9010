#pragma once

#include <cstdint>

namespace platform {

// The app clock in seconds, advanced once per frame. Headless runs count frames of a fixed step, so
// that time is exact (frame n is n / 60 s) rather than a sum of rounded steps.
class Clock {
public:
    double Now() const { return m_now; }
    // Seconds since the previous frame.
    double Delta() const { return m_delta; }
    void Advance(double seconds);
    // Advances by one fixed step of 1 / stepsPerSecond.
    void AdvanceFixed(int stepsPerSecond = 60);
    uint64_t Frame() const { return m_frame; }

private:
    double m_now = 0;
    double m_delta = 0;
    double m_base = 0;
    uint64_t m_fixedSteps = 0;
    uint64_t m_frame = 0;
};

}  // namespace platform
