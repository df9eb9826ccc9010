#include "platform/time/FramePacer.h"

#include <algorithm>

namespace platform {

namespace {
// Of a display period. With vsync the present has already waited for the refresh, and a frame that comes
// back a little early must not then sleep past the next one.
constexpr double kEarliestShare = 0.9;
}  // namespace

void FramePacer::Finished(const Report& frame) {
    const Settings& s = m_settings;
    m_earliest = frame.start + s.displayPeriod * kEarliestShare;
    double gap = 0;
    if (!frame.visible)
        gap = s.hiddenPeriod;
    else if (!frame.presented && !frame.animating)
        gap = std::min(s.idlePeriod, frame.nextWake.value_or(s.idlePeriod));
    m_next = std::max(m_earliest, frame.start + gap);
}

}  // namespace platform
