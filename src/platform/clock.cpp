/*
 * Supplies elapsed microseconds from the steady clock, counted from construction, and calendar
 * time from the system clock.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace kiri {

namespace {

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TSystemClock::TSystemClock() : startNanos_(steadyNanos()) {}

TMicros TSystemClock::now() const {
    // Whole microseconds, rounded down: 1,999 ns gives 1.
    return (steadyNanos() - startNanos_) / 1000;
}

TDateTime TSystemClock::localNow() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, hence the two offsets.
    return TDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kiri
