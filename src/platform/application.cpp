/*
 * Runs forms, timers, idle work, input, hints and message boxes against a clock it is given,
 * without ever waiting itself. advance() does what is due now, deliver() takes one input event,
 * and nextDeadline() says when advance() next has work. Handlers run through runHandler(), which
 * turns an exception into an error box or a report. During a pause ticks and hints stand still and
 * input is queued; the first advance() or deliver() after its end replays the queue. After
 * terminate() these calls do nothing.
 */
#include "platform/application.h"

#include <algorithm>
#include <exception>

#include "platform/control.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/input_router.h"
#include "platform/menu.h"
#include "platform/system_colors.h"
#include "platform/timer.h"

namespace kiri {

TApplication::TApplication(TClock& clock)
    : clock_(&clock), router_(std::make_unique<TInputRouter>(*this)) {}

// Defined here, where input_router.h is included, because deleting the router needs its full type.
TApplication::~TApplication() = default;

// Names need not be unique: the form added first wins. An unknown name gives null.
TForm* TApplication::findForm(std::string_view name) const {
    for (TForm* form : forms_) {
        if (form->name() == name) return form;
    }
    return nullptr;
}

bool TApplication::hasForm(const TForm* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

// Null is allowed and leaves no form active.
void TApplication::activate(TForm* form) {
    if (form == activeForm_) return;
    // The caret shows only in the active window.
    if (activeForm_ != nullptr) activeForm_->invalidate();
    activeForm_ = form;
    if (form != nullptr) form->invalidate();
}

// ---------------------------------------------------------------- catch site

void TApplication::runHandler(TStepSource source, const std::function<void()>& handler) {
    // The platform's exception is caught first because it brings a file name, which
    // reportFailure() uses to tell failures apart.
    try {
        handler();
    } catch (const EPlatformError& e) {
        reportFailure(source, e.what(), e.fileName());
    } catch (const std::exception& e) {
        reportFailure(source, e.what(), {});
    } catch (...) {
        reportFailure(source, "不明な例外が発生しました。", {});
    }
}

void TApplication::reportFailure(TStepSource source, const std::string& message,
                                 const std::string& fileName) {
    // A failed event gets a box each time, repeats included, and does not reach onStepFailed.
    if (source == TStepSource::Event) {
        showError(message);
        return;
    }
    // A step that fails on every tick would otherwise stack up boxes forever. A
    // failure on a file is told apart by the file, since several messages name
    // none: every damaged file gets its box once.
    const TReportKey key{source, fileName, fileName.empty() ? message : std::string()};
    // Only the first failure with a given key opens a box, but onStepFailed below hears of every
    // one: a timer failing 100 times alike makes one box and 100 calls.
    if (reported_.insert(key).second) showError(message);
    if (!onStepFailed) return;
    // Called outside runHandler(), since a failure here sent back through reportFailure() could
    // call onStepFailed again without end.
    try {
        onStepFailed(source, message);
    } catch (const std::exception& e) {
        showError(e.what());
    }
}

// ---------------------------------------------------------------- loop

void TApplication::pause(int ms) {
    // Returns at once; the pause is only a time noted for the loop. Zero and negative lengths are
    // ignored.
    if (ms <= 0) return;
    const TMicros until = clock_->now() + millis(ms);
    // Of overlapping pauses the later end counts: 100 ms asked for at 0 and 30 ms at 50 end at
    // 100, not 80.
    pauseUntil_ = pauseUntil_ ? std::max(*pauseUntil_, until) : until;
}

// Stays true past the end time until advance() or deliver() has called endPause().
bool TApplication::paused() const {
    return pauseUntil_.has_value();
}

// Rounds up to a multiple of kTick that lies after the last tick, so one tick never runs twice.
// Were kTick 10, `from` 30 would give 30 after a tick at 20, but 40 after a tick at 30.
TMicros TApplication::nextGridPoint(TMicros from) const {
    const TMicros t = std::max<TMicros>({from, lastTick_ + 1, 0});
    return (t + kTick - 1) / kTick * kTick;
}

std::optional<TMicros> TApplication::tickDeadline() const {
    std::optional<TMicros> best;
    if (onIdle && idleWanted_) best = nextGridPoint(idleArmedAt_);
    for (const TTimer* timer : timers_) {
        if (!timer->running()) continue;
        if (!best || timer->due_ < *best) best = timer->due_;
    }
    return best;
}

std::optional<TMicros> TApplication::nextDeadline() const {
    if (terminated_) return std::nullopt;
    // Nothing else can happen before the pause ends, so timers and hints are left out.
    if (pauseUntil_) return pauseUntil_;
    std::optional<TMicros> best = tickDeadline();
    if (const auto hint = hints_.nextDeadline(); hint && (!best || *hint < *best)) best = hint;
    return best;
}

void TApplication::endPause() {
    // Cleared before the replay. A replayed event may start a new pause, which stops the loop and
    // leaves the rest queued in order.
    pauseUntil_.reset();
    while (!queued_.empty() && !pauseUntil_) {
        const TInputEvent event = std::move(queued_.front());
        queued_.pop_front();
        dispatchInput(event);
    }
}

void TApplication::advance() {
    if (terminated_) return;
    const TMicros now = clock_->now();
    if (pauseUntil_) {
        if (now < *pauseUntil_) return;
        endPause();
        // The replayed input may have paused or ended the program again.
        if (pauseUntil_ || terminated_) return;
    }
    if (TControl* control = hints_.dueControl(now)) showHintFor(*control, now);
    hints_.expire(now);
    if (const auto due = tickDeadline(); due && *due <= now) runTick(now);
}

// The onShowHint handler may change the text and colour or veto the hint through canShow. If it
// throws, whatever it had set by then still counts.
void TApplication::showHintFor(TControl& control, TMicros now) {
    std::string text = control.hint;
    bool canShow = showHint && control.showHint;
    THintInfo info{&control, hints_.pointerPos(), clInfoBk};
    if (canShow && onShowHint) {
        runHandler(TStepSource::Event, [&] { onShowHint(text, canShow, info); });
    }
    if (canShow) {
        hints_.show(std::move(text), info.color, now);
    } else {
        hints_.refused();
    }
}

void TApplication::runTick(TMicros now) {
    // Ticks that a late wake-up or a pause skipped are not made up for: like the
    // system timer, the loop runs one tick and carries on from the present.
    lastTick_ = now / kTick * kTick;
    // Handlers may add or remove timers, so the loop walks a copy. Each pointer is looked up in
    // the live list before it is used, and a timer added now waits for a later tick.
    const std::vector<TTimer*> timers = timers_;
    for (TTimer* timer : timers) {
        if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) continue;
        if (!timer->running() || timer->due_ > now) continue;
        // Set before the handler runs, so a restart made inside it is not overwritten. It counts
        // from the tick, not from `now`: with ticks 10 apart, a tick at 30 and an interval of 25
        // give 55, rounded up to 60.
        timer->due_ = nextGridPoint(lastTick_ + millis(timer->interval_));
        runHandler(TStepSource::Timer, [timer] { timer->onTimer(*timer); });
        if (pauseUntil_ || terminated_) {
            // The tick's idle call comes after the pause.
            armIdle(now);
            // Due timers not reached yet keep their time and run on the first tick after the
            // pause.
            return;
        }
    }
    if (!onIdle) return;
    // A handler that leaves `done` alone gets no further call until something arms idle again.
    bool done = true;
    // Reset so that a delay holds for one call only. With ticks 10 apart and this one at 30, a
    // delay of 3 arms at 51, and the next call falls on 60.
    idleDelay_ = 0;
    runHandler(TStepSource::Idle, [&] { onIdle(done); });
    // Cleared after the handler, so armIdle() below starts afresh instead of keeping the old,
    // earlier time.
    idleWanted_ = false;
    if (done) return;
    armIdle(now);
    // Armed just past the last tick that may go without a call.
    if (idleDelay_ > 1) idleArmedAt_ = lastTick_ + (idleDelay_ - 1) * kTick + 1;
}

void TApplication::armIdle(TMicros now) {
    if (idleWanted_) {
        // A deferred call comes on the next tick after all: the first after `now`,
        // as if the ticks slept through had run.
        idleArmedAt_ = std::min(idleArmedAt_, now + 1);
        return;
    }
    idleWanted_ = true;
    // nextGridPoint() turns this into the next tick that has not run yet.
    idleArmedAt_ = now;
}

void TApplication::deliver(TInputEvent event) {
    if (terminated_) return;
    const TMicros now = clock_->now();
    // Input may arrive before advance() has noticed the end of the pause. Replaying first keeps
    // the events in order, and the second test is needed because the replay may pause again.
    if (pauseUntil_ && now >= *pauseUntil_) endPause();
    if (pauseUntil_) {
        queued_.push_back(std::move(event));
        return;
    }
    dispatchInput(event);
}

void TApplication::dispatchInput(const TInputEvent& event) {
    if (terminated_) return;
    // Modifier keys are recorded before routing, so the state already includes this key when
    // handlers run. Keys queued in a pause count only once they are replayed.
    if (event.kind == TInputKind::KeyDown || event.kind == TInputKind::KeyUp) {
        constexpr std::pair<TKey, TShiftState> kModifiers[] = {
            {vkShift, ssShift}, {vkControl, ssCtrl}, {vkMenu, ssAlt}};
        for (const auto& [key, bit] : kModifiers) {
            if (event.key != key) continue;
            if (event.kind == TInputKind::KeyDown) {
                modifiersHeld_ |= bit;
            } else {
                modifiersHeld_ &= static_cast<TShiftState>(~bit);
            }
        }
    }
    runHandler(TStepSource::Event, [&] { router_->route(event); });
    // Any input, even one whose handler failed, asks for an idle call on the next tick.
    armIdle(clock_->now());
}

void TApplication::terminate() {
    terminated_ = true;
    menuTracker_.close();
    hints_.cancel();
}

// ---------------------------------------------------------------- boxes

std::string TApplication::boxTitle() const {
    if (!title.empty()) return title;
    return mainForm() != nullptr ? mainForm()->caption() : std::string();
}

TForm* TApplication::boxForm() const {
    return mainForm();
}

// Boxes wait in line, and answerBox() deals with the front one. The mouse, menu and hint are let
// go so that none stays active beneath a box.
void TApplication::openBox(TMessageBox box) {
    boxes_.push_back(std::move(box));
    ++boxesOpened_;
    router_->releaseMouse();
    menuTracker_.close();
    hints_.cancel();
    if (TForm* form = boxForm()) form->invalidate();
}

// Returns at once; onYes runs later, from answerBox(), and only for Yes.
void TApplication::confirm(std::string text, std::function<void()> onYes) {
    openBox(makeConfirmBox(boxTitle(), std::move(text), std::move(onYes)));
}

void TApplication::showError(std::string text) {
    openBox(makeErrorBox(boxTitle(), std::move(text)));
}

bool TApplication::answerBox(TModalResult result) {
    if (boxes_.empty()) return false;
    const auto& buttons = boxes_.front().buttons;
    // An answer that no button of the box offers is refused, and the box stays open.
    if (std::none_of(buttons.begin(), buttons.end(),
                     [&](const TBoxButton& b) { return b.result == result; })) {
        return false;
    }
    // Taken off the queue before onYes runs, so that the handler may open boxes of its own; the
    // local copy keeps the function alive meanwhile.
    TMessageBox box = std::move(boxes_.front());
    boxes_.pop_front();
    if (TForm* form = boxForm()) form->invalidate();
    if (result == TModalResult::Yes && box.onYes) runHandler(TStepSource::Event, box.onYes);
    armIdle(clock_->now());
    return true;
}

// ---------------------------------------------------------------- menus, cursors

bool TApplication::chooseMenuItem(TMenuItem& item) {
    // The same refusals apply to a choice made by code: nothing is chosen under an open box, and
    // neither are submenus or items that cannot be selected.
    if (!boxes_.empty() || terminated_ || item.hasSubmenu() || !item.selectable()) return false;
    menuTracker_.close();
    if (item.onClick) runHandler(TStepSource::Event, [&item] { item.onClick(item); });
    armIdle(clock_->now());
    return true;
}

TCursor TApplication::currentCursor() const {
    // The screen's cursor overrides everything, even over boxes and menus. After it come the
    // control's own cursor and then its form's.
    if (screen.cursor != crDefault) return screen.cursor;
    if (menuTracker_.active() || !boxes_.empty()) return crDefault;
    const TMouseTarget* target = router_->pointerTarget();
    if (const auto* control = dynamic_cast<const TControl*>(target)) {
        if (control->cursor != crDefault) return control->cursor;
        return control->form().cursor;
    }
    if (const auto* form = dynamic_cast<const TForm*>(target)) return form->cursor;
    return crDefault;
}

// ---------------------------------------------------------------- bookkeeping

void TApplication::addForm(TForm* form) {
    forms_.push_back(form);
}

void TApplication::removeForm(TForm* form) {
    // Done while the form is still listed, so its menu, hint and activation are given up before
    // the pointer goes.
    hideForm(form);
    router_->forget(form);
    std::erase(forms_, form);
    if (activeForm_ == form) activeForm_ = nullptr;
}

void TApplication::hideForm(TForm* form) {
    if (menuTracker_.form() == form) menuTracker_.close();
    if (hints_.window() && hints_.window()->form == form) hints_.cancel();
    router_->forgetForm(form);
    if (activeForm_ == form) {
        TForm* main = mainForm();
        // Activation falls back to the main form, unless that is missing, hidden or the very form
        // going away; then none is active.
        activate(main != nullptr && main != form && main->visible() ? main : nullptr);
    }
}

void TApplication::addTimer(TTimer* timer) {
    timers_.push_back(timer);
}

void TApplication::removeTimer(TTimer* timer) {
    std::erase(timers_, timer);
}

void TApplication::restartTimer(TTimer& timer) {
    // Counts from the present, unlike the repeat in runTick(). With ticks 10 apart, a restart at
    // 34 with an interval of 25 gives 59, rounded up to 60.
    timer.due_ = nextGridPoint(clock_->now() + millis(timer.interval_));
}

// Drops the pointers to a control that is going away. It must be called while the control can
// still name its form.
void TApplication::controlGone(TControl* control) {
    router_->forget(control);
    hints_.forget(control);
    if (control->form().activeControl() == control) control->form().setActiveControl(nullptr);
}

}  // namespace kiri
