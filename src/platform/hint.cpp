/*
 * Takes a hint through its stages: hovering sets the time to show, showing sets the time to hide,
 * and hiding clears the window. No timer runs here, so the caller comes back at nextDeadline(),
 * asks dueControl(), and answers with show() or refused().
 */
#include "platform/hint.h"

#include <algorithm>

#include "platform/control.h"
#include "platform/form.h"
#include "platform/message_box.h"

namespace kiri {

namespace {

// Below the tip of the arrow pointer, as the classic desktop places hints.
constexpr int kBelowPointer = 20;
constexpr int kPaddingX = 3;
constexpr int kPaddingY = 2;

}  // namespace

void THintController::hideWindow() {
    if (window_) {
        window_->form->invalidate();
        window_.reset();
    }
    hideAt_.reset();
}

void THintController::pointerOver(TControl* control, TPoint clientPos, TMicros now) {
    pos_ = clientPos;
    // Moves within one control only update the position, so the delay counts from entry: enter at
    // 0 ms, move at 400 ms, and the hint is still due at 500 ms. This return also keeps a
    // cancelled hint from coming back.
    if (control == over_) return;
    hideWindow();
    over_ = control;
    showAt_.reset();
    if (control != nullptr && control->showHint && !control->hint.empty()) {
        showAt_ = now + kHoverDelay;
    }
}

void THintController::cancel() {
    hideWindow();
    showAt_.reset();
}

// Unlike cancel(), this clears over_, so the same control counts as newly entered next time.
void THintController::forget(const TControl* control) {
    if (over_ != control) return;
    hideWindow();
    showAt_.reset();
    over_ = nullptr;
}

// The two times are never set together, as pointerOver() and show() each clear one before setting
// the other.
std::optional<TMicros> THintController::nextDeadline() const {
    if (showAt_) return showAt_;
    return hideAt_;
}

TControl* THintController::dueControl(TMicros now) const {
    return showAt_ && *showAt_ <= now ? over_ : nullptr;
}

void THintController::show(std::string text, TColor color, TMicros now) {
    showAt_.reset();
    if (over_ == nullptr || text.empty()) return;
    TForm& form = over_->form();
    // Braces evaluate left to right, so layoutHint() reads the text before it is moved away.
    window_ = THintWindow{&form, layoutHint(text, pos_, {form.clientWidth(), form.clientHeight()}),
                          std::move(text), color};
    hideAt_ = now + kHideDelay;
    form.invalidate();
}

void THintController::expire(TMicros now) {
    if (hideAt_ && *hideAt_ <= now) hideWindow();
}

TRect layoutHint(const std::string& text, TPoint pointer, TSize client) {
    const TSize ext = textExtent(dialogFont(), text);
    const int width = ext.cx + 2 * kPaddingX + 2;
    const int height = ext.cy + 2 * kPaddingY + 2;
    int left = std::max(0, std::min(pointer.x, client.cx - width));
    int top = pointer.y + kBelowPointer;
    // Without room below, the hint goes above the pointer. Text of 40 by 13 makes a box of 48 by
    // 19; in a 320 by 240 client with the pointer at (300, 230), left becomes 272 and top 211.
    if (top + height > client.cy) top = std::max(0, pointer.y - height);
    return {left, top, left + width, top + height};
}

}  // namespace kiri
