// TApplication: the loop that drives the game, and the one place where every
// handler runs.
//
// The loop is deterministic and never blocks:
// - A tick lasts 15.625 ms. On a tick the due timers fire, then the idle handler is
//   called exactly once.
// - Ticks happen only while there is work: a running timer, or an idle handler that
//   asked to be called again (done = false), or input since the last idle call
//   (input is delivered between ticks and only arms the next idle call).
// - pause(ms) sets a deadline; until it passes, no tick, idle call or input is
//   delivered (input waits in order), but the windows may still be composed.
// - With nothing pending nextDeadline() is empty and a driver may sleep until input.
//
// A driver asks nextDeadline(), waits until the clock reaches it (or input comes),
// and calls advance() or deliver().
//
// Every handler runs inside runHandler(), which catches failures and shows their
// text in the error box; a failing timer or idle step is shown once per file it
// fails on (once per message when it names no file), and onStepFailed lets the
// game skip the step.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/hint.h"
#include "platform/input_event.h"
#include "platform/menu_tracker.h"
#include "platform/message_box.h"
#include "platform/screen.h"

namespace kiri {

class TControl;
class TForm;
class TInputRouter;
class TMenuItem;
class TTimer;

enum class TStepSource { Event, Timer, Idle };

class TApplication {
public:
    static constexpr TMicros kTick = 15625;

    explicit TApplication(TClock& clock);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    TClock& clock() const { return *clock_; }

    // The title of boxes; the main form's caption when empty.
    std::string title;

    // ---- windows
    TForm* mainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    const std::vector<TForm*>& forms() const { return forms_; }
    // Whether the form is still one of the application's (not yet destroyed).
    bool hasForm(const TForm* form) const;
    TForm* findForm(std::string_view name) const;
    // The window that gets the keyboard.
    TForm* activeForm() const { return activeForm_; }
    void activate(TForm* form);

    // ---- handlers
    // Called once per tick with done = true; set it to false to be called on the
    // next tick as well.
    std::function<void(bool& done)> onIdle;
    // From the idle handler that leaves done false: nothing will change on the next
    // ticks - 1 ticks, so the next call may come `ticks` ticks later and the loop
    // sleeps meanwhile. Input, and a tick that a timer makes, still call it earlier.
    void deferIdle(int ticks) { idleDelay_ = ticks; }
    // The time of the tick running now, or of the last one.
    TMicros lastTick() const { return lastTick_; }
    TShowHintEvent onShowHint;
    // Hints show only while this is on (and the control's own switch is on).
    bool showHint = true;
    // After a failed timer or idle step has been reported (or not, when it was seen
    // before): the game may skip the step here.
    std::function<void(TStepSource source, const std::string& message)> onStepFailed;

    // The catch site: runs a handler, and shows what it throws in the error box.
    void runHandler(TStepSource source, const std::function<void()>& handler);

    // ---- loop
    // Defers every tick, idle call and input for `ms` milliseconds from now.
    void pause(int ms);
    bool paused() const;
    std::optional<TMicros> nextDeadline() const;
    // Runs what is due at the clock's current time: the end of a pause (and the
    // input that waited for it), hints, and at most one tick.
    void advance();
    // Delivers one input event now, or queues it behind a pause.
    void deliver(TInputEvent event);
    // The modifier keys held down (ssShift, ssCtrl, ssAlt), as the key presses and
    // releases delivered so far leave them, whichever window or control took them.
    TShiftState modifiersHeld() const { return modifiersHeld_; }
    // Closing the main form ends the application; afterwards nothing runs.
    void terminate();
    bool terminated() const { return terminated_; }

    // ---- boxes
    // Asks a Yes/Cancel question; `onYes` runs (through the catch site) only when
    // the answer is Yes. Returns at once.
    void confirm(std::string text, std::function<void()> onYes);
    void showError(std::string text);
    // The box that shows now (boxes queue up and show one at a time), or null.
    const TMessageBox* openBox() const { return boxes_.empty() ? nullptr : &boxes_.front(); }
    // How many boxes have been opened so far, to tell a new box from an old one.
    std::uint64_t boxesOpened() const { return boxesOpened_; }
    // Answers the open box as its button with this result would; false when no box
    // is open or it has no such button.
    bool answerBox(TModalResult result);

    // ---- menus, hints, cursors
    const TMenuTracker& menuTracker() const { return menuTracker_; }
    TMenuTracker& menuTracker() { return menuTracker_; }
    // Chooses a menu item as the player would; false when it cannot be chosen
    // (hidden or disabled, itself or an item above it, or a separator).
    bool chooseMenuItem(TMenuItem& item);
    const std::optional<THintWindow>& hintWindow() const { return hints_.window(); }
    THintController& hints() { return hints_; }
    TScreen screen;
    // What the pointer shows now: the screen's cursor unless it is crDefault, else
    // the cursor of the control under the pointer (or holding the mouse).
    TCursor currentCursor() const;

    // ---- bookkeeping for forms, controls and timers
    void addForm(TForm* form);
    void removeForm(TForm* form);
    // A form was hidden: its menu, hint, mouse capture and activation go.
    void hideForm(TForm* form);
    void addTimer(TTimer* timer);
    void removeTimer(TTimer* timer);
    // A control was destroyed, hidden or disabled: it loses capture, focus and hint.
    void controlGone(TControl* control);
    void restartTimer(TTimer& timer);

private:
    friend class TInputRouter;
    // The first tick time at or after `from` that is later than the last tick.
    TMicros nextGridPoint(TMicros from) const;
    std::optional<TMicros> tickDeadline() const;
    void runTick(TMicros now);
    void armIdle(TMicros now);
    void endPause();
    void dispatchInput(const TInputEvent& event);
    void showHintFor(TControl& control, TMicros now);
    void reportFailure(TStepSource source, const std::string& message, const std::string& fileName);
    void openBox(TMessageBox box);
    TForm* boxForm() const;
    std::string boxTitle() const;

    TClock* clock_;
    std::vector<TForm*> forms_;
    TForm* activeForm_ = nullptr;
    std::vector<TTimer*> timers_;
    std::optional<TMicros> pauseUntil_;
    std::deque<TInputEvent> queued_;
    // Time of the last tick; ticks fall on whole multiples of kTick.
    TMicros lastTick_ = -1;
    // The idle handler is to be called on the first tick after idleArmedAt_.
    bool idleWanted_ = true;
    TMicros idleArmedAt_ = 0;
    // What the running idle call asked of deferIdle().
    int idleDelay_ = 0;
    bool terminated_ = false;
    TShiftState modifiersHeld_ = 0;
    std::deque<TMessageBox> boxes_;
    std::uint64_t boxesOpened_ = 0;
    // The failing step, its file, and its message when it names no file.
    using TReportKey = std::tuple<TStepSource, std::string, std::string>;
    std::set<TReportKey> reported_;
    TMenuTracker menuTracker_;
    THintController hints_;
    std::unique_ptr<TInputRouter> router_;
};

}  // namespace kiri
