/*
 * Runs the application loop on a virtual clock and checks when ticks, timer handlers, idle calls,
 * input, pauses and failures take effect. Tests attach handlers to a harness, move time on with
 * runFor in milliseconds or with the clock and advance directly, then compare a trace or counters
 * with exact results. Expected times sit on a grid of 15625 microseconds, the loop's tick, except
 * where input or the end of a pause falls between ticks. Handlers have to be in place before the
 * first run, because the first idle call comes at time 0.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/image.h"
#include "platform/timer.h"
#include "platform/toolkit_harness.h"

namespace kiri {
namespace {

using test::TToolkitHarness;

// Everything the handlers did, with the virtual time in microseconds.
struct TTrace {
    std::vector<std::string> events;
    // Reads the clock at the moment of the call, so an entry such as "15625 timer" proves both the
    // order and the exact time of an event.
    void add(const TClock& clock, const std::string& what) {
        events.push_back(std::to_string(clock.now()) + " " + what);
    }
};

TEST(ApplicationLoop, EachTickFiresTheTimerThenCallsIdleOnce) {
    TToolkitHarness h;
    TTrace trace;
    TTimer timer(h.form, "Timer1");
    // One millisecond is shorter than a tick, so the timer is due again at each tick. A run of 50
    // ms holds three of them, as the fourth would come at 62.5 ms.
    timer.setInterval(1);
    timer.onTimer = [&](TComponent&) { trace.add(h.clock, "timer"); };
    h.app.onIdle = [&](bool& done) {
        trace.add(h.clock, "idle");
        done = true;  // the timer alone keeps the ticks coming
    };
    h.runFor(50);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"0 idle",  // the first idle call, before any timer is due
                                        "15625 timer", "15625 idle", "31250 timer", "31250 idle",
                                        "46875 timer", "46875 idle"}));
}

TEST(ApplicationLoop, IdleRunsOncePerTickWhileItAsksForMore) {
    TToolkitHarness h;
    int calls = 0;
    // Answers false on calls 1 and 2, which asks for another call, and true on call 3. After that
    // nothing is pending, so the rest of the second adds no calls and no deadline remains.
    h.app.onIdle = [&](bool& done) { done = ++calls >= 3; };
    h.runFor(1000);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(h.app.nextDeadline().has_value());
}

TEST(ApplicationLoop, NothingPendingMeansNoDeadlineAndNoWork) {
    TToolkitHarness h;
    TTimer timer(h.form, "Timer1");
    int timerCalls = 0;
    int idleCalls = 0;
    timer.onTimer = [&](TComponent&) { ++timerCalls; };
    // Leaves done untouched. The 20 ms run includes the tick at 15.625 ms, yet one call is
    // expected, so done has to arrive as true.
    h.app.onIdle = [&](bool&) { ++idleCalls; };
    timer.setEnabled(false);
    h.runFor(20);
    ASSERT_EQ(idleCalls, 1);
    EXPECT_FALSE(h.app.nextDeadline().has_value());
    // An hour later, a driver that wakes up anyway finds nothing to do.
    h.clock.advanceBy(millis(3'600'000));
    h.app.advance();
    EXPECT_EQ(idleCalls, 1);
    EXPECT_EQ(timerCalls, 0);
}

TEST(ApplicationLoop, InputIsDeliveredAtOnceAndArmsOneIdleCallAtTheNextTick) {
    TToolkitHarness h;
    TTrace trace;
    TImage image(h.form, "Image1");
    image.setBounds(0, 0, 100, 100);
    image.onClick = [&](TComponent&) { trace.add(h.clock, "click"); };
    h.app.onIdle = [&](bool&) { trace.add(h.clock, "idle"); };
    h.runFor(20);
    // runFor leaves the clock at the end of its span, so both clicks are stamped 20000 and not
    // with the tick before. The next grid point after that is 31250, where the idle call is due.
    h.click(10, 10);
    h.click(20, 20);  // two events before the tick still give a single idle call
    h.runFor(100);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"0 idle", "20000 click", "20000 click", "31250 idle"}));
}

TEST(ApplicationLoop, ADeferredIdleCallSleepsThroughTicksUntilInputOrATimerTick) {
    TToolkitHarness h;
    TTrace trace;
    TImage image(h.form, "Image1");
    image.setBounds(0, 0, 100, 100);
    image.onClick = [&](TComponent&) { trace.add(h.clock, "click"); };
    TTimer timer(h.form, "Timer1");
    timer.setInterval(100);
    timer.setEnabled(false);
    timer.onTimer = [&](TComponent&) { trace.add(h.clock, "timer"); };
    h.app.onIdle = [&](bool& done) {
        trace.add(h.clock, "idle");
        done = false;
        // Four ticks are 62500 microseconds, which gives calls at 0, 62500 and 125000 and the next
        // at 187500, the 12 ticks checked below. The handler defers again on each call, so an
        // early call restarts the count: the one at 140625 moves the next to 203125.
        h.app.deferIdle(4);
    };
    h.runFor(130);  // calls 4 ticks apart, and no deadline in between
    EXPECT_EQ(h.app.nextDeadline(), std::optional<TMicros>(12 * TApplication::kTick));
    h.click(10, 10);  // at 130 ms: the next tick calls it
    h.runFor(20);
    // Enabled at 150 ms with an interval of 100 ms, the timer is due at 250 ms, exactly tick 16.
    // The deferred idle call would otherwise wait until 265.625 ms.
    timer.setEnabled(true);  // its first tick, at 250 ms, calls the handler early
    h.runFor(120);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"0 idle", "62500 idle", "125000 idle",
                                                      "130000 click", "140625 idle", "203125 idle",
                                                      "250000 timer", "250000 idle"}));
}

TEST(ApplicationLoop, PauseDefersTicksIdleAndInputUntilItsDeadline) {
    TToolkitHarness h;
    TTrace trace;
    TImage image(h.form, "Image1");
    image.setBounds(0, 0, 100, 100);
    image.onClick = [&](TComponent&) { trace.add(h.clock, "click"); };
    TTimer timer(h.form, "Timer1");
    timer.setInterval(1);
    bool paused = false;
    timer.onTimer = [&](TComponent&) {
        trace.add(h.clock, "timer");
        // Pauses on the first firing only. Without the flag the firing at 115625 would pause
        // again, and the tick at 125000 would never show that the loop returns to its usual grid.
        if (!paused) {
            paused = true;
            h.app.pause(100);  // at the end of the step, as the game's pauses are
        }
    };
    h.app.onIdle = [&](bool&) { trace.add(h.clock, "idle"); };
    h.runFor(10);  // the first idle call at 0
    h.runFor(20);  // the tick at 15.625 ms pauses until 115.625 ms
    EXPECT_EQ(h.app.nextDeadline(), std::optional<TMicros>(115625));
    h.click(50, 50);  // at 30 ms: waits in the queue
    h.runFor(100);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"0 idle", "15625 timer",
                                        // the pause ends: first the input that waited, then
                                        // the overdue tick with its idle call
                                        "115625 click", "115625 timer", "115625 idle",
                                        "125000 timer", "125000 idle"}));
}

TEST(ApplicationLoop, ALateWakeUpRunsOneTickNotTheMissedOnes) {
    TToolkitHarness h;
    TTimer timer(h.form, "Timer1");
    timer.setInterval(1);
    int ticks = 0;
    timer.onTimer = [&](TComponent&) { ++ticks; };
    // Jumps past 12 tick boundaries without running the loop. The first advance makes up for them
    // with one tick, the second finds nothing due at the same time, and the next deadline is back
    // on the grid at 203.125 ms.
    h.clock.advanceTo(millis(200));
    h.app.advance();
    h.app.advance();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(h.app.nextDeadline(), std::optional<TMicros>(13 * TApplication::kTick));
}

TEST(ApplicationLoop, TimerWithLongerIntervalFiresOnTheFirstTickAfterIt) {
    TToolkitHarness h;
    TTimer timer(h.form, "Timer1");
    std::vector<TMicros> fired;
    timer.onTimer = [&](TComponent&) { fired.push_back(h.clock.now()); };
    // The interval is counted from the actual firing, not from when it was due: 40 ms is rounded
    // up to the tick at 46.875, and 86.875 to the one at 93.75. Counting from 40 and 80 would add
    // a third firing at 125 ms, inside this run.
    timer.setInterval(40);
    h.runFor(130);
    EXPECT_EQ(fired, (std::vector<TMicros>{46875, 93750}));
}

TEST(ApplicationLoop, StepFailuresAreReportedOncePerFileAndCanBeSkipped) {
    TToolkitHarness h;
    TTimer timer(h.form, "Timer1");
    timer.setInterval(1);
    int failures = 0;
    std::string failing = "c1.dat";
    // Captures failing by reference, so assigning another file name later changes the error thrown
    // from the next tick on.
    timer.onTimer = [&](TComponent&) {
        if (!failing.empty()) throw fileOpenError(failing);
    };
    h.app.onStepFailed = [&](TStepSource source, const std::string& message) {
        EXPECT_EQ(source, TStepSource::Timer);
        EXPECT_NE(message.find(failing), std::string::npos);
        ++failures;
    };
    h.runFor(100);
    // The six ticks from 15.625 to 93.75 ms all report their failure, even though the same message
    // opens a single box. Reporting and showing are separate: only the box is held back for
    // repeats.
    EXPECT_EQ(failures, 6);
    ASSERT_NE(h.app.openBox(), nullptr);
    EXPECT_EQ(h.app.openBox()->text, fileOpenError("c1.dat").what());
    EXPECT_TRUE(h.app.answerBox(TModalResult::Ok));
    EXPECT_EQ(h.app.openBox(), nullptr);  // the repeats were not shown

    failing = "c2.dat";  // a different failure is shown again, once
    h.runFor(100);
    ASSERT_NE(h.app.openBox(), nullptr);
    EXPECT_EQ(h.app.openBox()->text, fileOpenError("c2.dat").what());
    EXPECT_TRUE(h.app.answerBox(TModalResult::Ok));
    EXPECT_EQ(h.app.openBox(), nullptr);
}

TEST(ApplicationLoop, EveryFailingEventIsShownInTheErrorBox) {
    TToolkitHarness h;
    TImage image(h.form, "Image1");
    image.setBounds(0, 0, 100, 100);
    // Throws the same text for both clicks. Unlike repeated step failures, a failing event opens
    // the box again after it has been answered.
    image.onClick = [](TComponent&) { throw std::runtime_error("broken"); };
    h.click(5, 5);
    h.app.answerBox(TModalResult::Ok);
    h.runFor(600);  // not a double click
    h.click(5, 5);
    ASSERT_NE(h.app.openBox(), nullptr);
    EXPECT_EQ(h.app.openBox()->kind, TBoxKind::Error);
    EXPECT_EQ(h.app.openBox()->text, "broken");
}

TEST(ApplicationLoop, ClosingTheMainFormEndsTheLoop) {
    TToolkitHarness h;
    // Timers start enabled, so this one would give the loop a deadline. Closing the form has to
    // remove it as well as set the terminated state.
    TTimer timer(h.form, "Timer1");
    timer.onTimer = [](TComponent&) {};
    bool asked = false;
    h.form.onClose = [&](TForm&, TCloseAction&) { asked = true; };
    h.form.close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(h.app.terminated());
    EXPECT_FALSE(h.app.nextDeadline().has_value());
}

}  // namespace
}  // namespace kiri
