#include "headless/virtual_clock.h"

#include <ctime>

namespace kiri {

TVirtualClock::TVirtualClock(TDateTime wallStart) : wallStart_(wallStart) {}

void TVirtualClock::advanceTo(TMicros t) {
    if (t > now_) now_ = t;
}

TDateTime TVirtualClock::localNow() const {
    // Calendar arithmetic through timegm/gmtime keeps month and year rollover right
    // without touching the machine's time zone.
    std::tm start{};
    start.tm_year = wallStart_.year - 1900;
    start.tm_mon = wallStart_.month - 1;
    start.tm_mday = wallStart_.day;
    start.tm_hour = wallStart_.hour;
    start.tm_min = wallStart_.minute;
    start.tm_sec = wallStart_.second;
    const std::time_t t = timegm(&start) + static_cast<std::time_t>(now_ / 1'000'000);
    std::tm local{};
    gmtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kiri
