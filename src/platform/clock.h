// Time as the application loop sees it. The loop never reads the system's time
// directly: a driver hands it a clock, real time in a windowed run and virtual time
// in a headless one, so a whole play-through can run in milliseconds of CPU.
#pragma once

#include <cstdint>

namespace kiri {

// Microseconds since the clock's own start. A tick of 15.625 ms is a whole number of
// them, so ticks never drift.
using TMicros = std::int64_t;

constexpr TMicros millis(std::int64_t ms) {
    return ms * 1000;
}

// A local calendar date and time of day, to the second.
struct TDateTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    friend bool operator==(const TDateTime&, const TDateTime&) = default;
};

class TClock {
public:
    virtual ~TClock() = default;
    // Never goes backwards.
    virtual TMicros now() const = 0;
    // The wall-clock date and time, for captions such as a save slot's.
    virtual TDateTime localNow() const = 0;
};

// The machine's monotonic clock and local time.
class TSystemClock final : public TClock {
public:
    TSystemClock();
    TMicros now() const override;
    TDateTime localNow() const override;

private:
    std::int64_t startNanos_;
};

}  // namespace kiri
