/*
 * Steps the application through its deadlines up to an end time, asking for the next one afresh
 * after each step.
 */
#include "headless/virtual_loop.h"

namespace kiri {

bool runVirtualLoop(TApplication& app, TVirtualClock& clock, TMicros end,
                    const std::function<bool()>& done) {
    const auto holds = [&done] { return done && done(); };
    if (holds()) return true;
    while (true) {
        const auto deadline = app.nextDeadline();
        // A deadline exactly at `end` still runs.
        if (!deadline || *deadline > end) break;
        clock.advanceTo(*deadline);
        app.advance();
        if (holds()) return true;
    }
    clock.advanceTo(end);
    return holds();
}

}  // namespace kiri
