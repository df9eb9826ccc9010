#include "platform/time/FramePacer.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

constexpr double kPeriod = 1.0 / 50;
constexpr double kStart = 10;
constexpr double kEarliest = kStart + 0.9 * kPeriod;

TEST(FramePacer, NextFrameFollowsWhatTheLastFrameDid) {
    struct Case {
        const char* what;
        bool visible, presented, animating;
        std::optional<double> nextWake;
        double next;
    };
    const Case cases[] = {
        {"a new picture shown: the display's rate", true, true, false, std::nullopt, kEarliest},
        {"tweens running though nothing changed", true, false, true, std::nullopt, kEarliest},
        {"nothing moves: the idle gap", true, false, false, std::nullopt, kStart + 0.25},
        {"a timed sequence due before the idle gap", true, false, false, 0.07, kStart + 0.07},
        {"a timed sequence due after it", true, false, false, 3.0, kStart + 0.25},
        {"a timed sequence due at once: not before the display's rate", true, false, false, 0.001, kEarliest},
        {"a timed sequence overdue", true, false, false, -1.0, kEarliest},
        {"hidden while tweens run", false, false, true, std::nullopt, kStart + 0.5},
        {"hidden with a sequence due soon", false, false, false, 0.07, kStart + 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer({.displayPeriod = kPeriod, .idlePeriod = 0.25, .hiddenPeriod = 0.5});
        pacer.Finished({.start = kStart,
                        .visible = c.visible,
                        .presented = c.presented,
                        .animating = c.animating,
                        .nextWake = c.nextWake});
        EXPECT_DOUBLE_EQ(pacer.NextFrame(), c.next);
        EXPECT_DOUBLE_EQ(pacer.EarliestFrame(), kEarliest);
    }
}

TEST(FramePacer, EachFrameIsPacedFromItsOwnStart) {
    FramePacer pacer({.displayPeriod = kPeriod, .idlePeriod = 0.25, .hiddenPeriod = 0.5});
    FramePacer::Report first, second;
    first.start = kStart;
    first.presented = true;
    second.start = kStart + 1;
    pacer.Finished(first);
    pacer.Finished(second);
    EXPECT_DOUBLE_EQ(pacer.NextFrame(), kStart + 1.25);
    EXPECT_DOUBLE_EQ(pacer.EarliestFrame(), kEarliest + 1);
}

}  // namespace
}  // namespace platform
