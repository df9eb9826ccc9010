#include "platform/time/Clock.h"

namespace platform {

namespace {
Clock g_defaultClock;
Clock* g_current = &g_defaultClock;
}  // namespace

void Clock::Advance(double seconds) {
    if (seconds < 0) seconds = 0;
    m_base = m_now + seconds;
    m_fixedSteps = 0;
    m_delta = seconds;
    m_now = m_base;
    ++m_frame;
}

void Clock::AdvanceFixed(int stepsPerSecond) {
    double before = m_now;
    ++m_fixedSteps;
    m_now = m_base + static_cast<double>(m_fixedSteps) / stepsPerSecond;
    m_delta = m_now - before;
    ++m_frame;
}

Clock& Clock::Current() { return *g_current; }

void Clock::SetCurrent(Clock* clock) { g_current = clock ? clock : &g_defaultClock; }

}  // namespace platform
