#include "platform/time/Clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClockTest, FixedStepsCountFramesInsteadOfSummingRoundedSteps) {
    Clock clock;
    double summed = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        clock.AdvanceFixed();
        summed += 1.0 / 60;
        if (frame == 24) {
            EXPECT_EQ(clock.Now(), 0.4);
        }
        if (frame == 60) {
            EXPECT_EQ(clock.Now(), 1.0);
        }
    }
    EXPECT_EQ(clock.Now(), 10.0);
    EXPECT_NE(summed, 10.0);  // what a running sum would have drifted to
    EXPECT_EQ(clock.Frame(), 600u);
    EXPECT_NEAR(clock.Delta(), 1.0 / 60, 1e-12);
}

TEST(ClockTest, RealStepsAndFixedStepsMix) {
    Clock clock;
    clock.Advance(0.25);
    EXPECT_EQ(clock.Now(), 0.25);
    EXPECT_EQ(clock.Delta(), 0.25);
    for (int i = 0; i < 30; ++i) clock.AdvanceFixed(60);
    EXPECT_EQ(clock.Now(), 0.75);  // counted from where the real step left it
    clock.Advance(-1);             // time never runs backwards
    EXPECT_EQ(clock.Now(), 0.75);
    EXPECT_EQ(clock.Delta(), 0);
    clock.AdvanceFixed(4);
    EXPECT_EQ(clock.Now(), 1.0);
    EXPECT_EQ(clock.Frame(), 33u);
}

}  // namespace
}  // namespace platform
