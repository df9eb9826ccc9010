#include "platform/os/DeviceClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace platform {
namespace {

struct TicksCase {
    int64_t unixSeconds;
    int64_t utcOffsetSeconds;
    int64_t subTicks;
    int64_t ticks;
};

TEST(DeviceClockTest, TicksFromUnixMatchesKnownDates) {
    const TicksCase cases[] = {
        {0, 0, 0, 621355968000000000},                 // 1970-01-01 00:00
        {946684800, 0, 0, 630822816000000000},         // 2000-01-01 00:00 UTC
        {946684800, 9 * 3600, 0, 630823140000000000},  // the same moment at UTC+9
        {946684800, -5 * 3600, 1234567, 630822636001234567},
        {-62135596800, 0, 0, 0},                          // 0001-01-01 00:00
        {253402300799, 0, 9999999, 3155378975999999999},  // 9999-12-31 23:59:59.9999999
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TicksFromUnix(c.unixSeconds, c.utcOffsetSeconds, c.subTicks), c.ticks)
            << "unix " << c.unixSeconds << " offset " << c.utcOffsetSeconds;
    }
}

TEST(DeviceClockTest, ScopedSourceReplacesTheClockAndRestoresIt) {
    {
        ScopedTicksSource outer([] { return int64_t{42}; });
        EXPECT_EQ(LocalTicksNow(), 42);
        {
            ScopedTicksSource inner([] { return int64_t{-1}; });
            EXPECT_EQ(LocalTicksNow(), -1);
        }
        EXPECT_EQ(LocalTicksNow(), 42);
    }
    EXPECT_GT(LocalTicksNow(), 42);
}

TEST(DeviceClockTest, DeviceClockAgreesWithLocalCalendarTime) {
    const std::time_t before = std::time(nullptr);
    const int64_t ticks = LocalTicksNow();
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    // The local calendar fields read as if they were UTC give the local seconds since the epoch.
    const int64_t localSeconds = timegm(&local);
    const int64_t span = static_cast<int64_t>(after - before) + 1;
    EXPECT_GE(ticks, TicksFromUnix(localSeconds, 0, 0));
    EXPECT_LT(ticks, TicksFromUnix(localSeconds + span, 0, 0));
}

}  // namespace
}  // namespace platform
