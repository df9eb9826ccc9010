#include "platform/os/DeviceClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {

namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

TicksSource& CurrentSource() {
    static TicksSource source;
    return source;
}

int64_t UtcOffsetSeconds(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

int64_t DeviceTicksNow() {
    using namespace std::chrono;
    const auto ticks = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
        system_clock::now().time_since_epoch());
    const int64_t seconds = ticks.count() / kTicksPerSecond;
    const int64_t subTicks = ticks.count() % kTicksPerSecond;
    // Before 1970 the remainder is negative; the sum below is the same either way.
    return TicksFromUnix(seconds, UtcOffsetSeconds(static_cast<std::time_t>(seconds)), subTicks);
}

}  // namespace

int64_t LocalTicksNow() {
    TicksSource source;
    {
        std::lock_guard lock(SourceMutex());
        source = CurrentSource();
    }
    return source ? source() : DeviceTicksNow();
}

TicksSource SetTicksSource(TicksSource source) {
    std::lock_guard lock(SourceMutex());
    return std::exchange(CurrentSource(), std::move(source));
}

}  // namespace platform
