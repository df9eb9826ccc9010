#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// 100-ns ticks from 0001-01-01 00:00 (proleptic Gregorian) to 1970-01-01 00:00.
inline constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;
inline constexpr int64_t kTicksPerSecond = 10000000;

// The local date and time as 100-ns ticks since 0001-01-01 00:00, the count that stored unlock times use.
int64_t LocalTicksNow();

// Local ticks of a moment given as Unix seconds, the local offset from UTC and the ticks past the second.
constexpr int64_t TicksFromUnix(int64_t unixSeconds, int64_t utcOffsetSeconds, int64_t subTicks) {
    return (unixSeconds + utcOffsetSeconds) * kTicksPerSecond + kTicksAtUnixEpoch + subTicks;
}

using TicksSource = std::function<int64_t()>;

// Replaces the device clock (empty: the device clock again) and returns the source it replaces.
TicksSource SetTicksSource(TicksSource source);

// While alive, LocalTicksNow() answers from `source`; tests use it to stand at a chosen moment.
class ScopedTicksSource {
public:
    explicit ScopedTicksSource(TicksSource source) : m_previous(SetTicksSource(std::move(source))) {}
    ~ScopedTicksSource() { SetTicksSource(std::move(m_previous)); }
    ScopedTicksSource(const ScopedTicksSource&) = delete;
    ScopedTicksSource& operator=(const ScopedTicksSource&) = delete;

private:
    TicksSource m_previous;
};

}  // namespace platform
