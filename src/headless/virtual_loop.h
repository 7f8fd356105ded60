// The loop of a run on the virtual clock: the application's deadlines taken one
// after another, the clock jumping to each. The driver and every test harness step
// time through this one routine, so a test runs the game as a script does.
#pragma once

#include <functional>

#include "headless/virtual_clock.h"
#include "platform/application.h"

namespace kiri {

// Runs every deadline up to `end` in order, moving the clock to each. `done` is
// asked before the first step and after every step; as soon as it holds the run
// stops with the clock where it is. Otherwise the clock ends at `end`. Returns
// whether `done` held (never, without one).
bool runVirtualLoop(TApplication& app, TVirtualClock& clock, TMicros end,
                    const std::function<bool()>& done = {});

}  // namespace kiri
