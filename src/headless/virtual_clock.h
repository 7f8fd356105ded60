// TVirtualClock: time that moves only when the headless driver (or a test) moves it,
// so runs are exact and take no real time.
#pragma once

#include "platform/clock.h"

namespace kiri {

class TVirtualClock final : public TClock {
public:
    // `wallStart` is the local date and time at virtual time 0.
    explicit TVirtualClock(TDateTime wallStart = {2005, 3, 14, 15, 7, 9});

    TMicros now() const override { return now_; }
    TDateTime localNow() const override;

    // Moves forward to `t`; a time in the past leaves the clock where it is.
    void advanceTo(TMicros t);
    void advanceBy(TMicros dt) { advanceTo(now_ + dt); }

private:
    TDateTime wallStart_;
    TMicros now_ = 0;
};

}  // namespace kiri
