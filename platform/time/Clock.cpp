#include "platform/time/Clock.h"

namespace platform {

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

}  // namespace platform
