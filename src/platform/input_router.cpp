/*
 * Turns input events into handler calls on controls, forms, menus and message boxes. While a
 * message box is open, no other receiver gets input. Otherwise presses, moves and releases are
 * offered to the menu tracker unless a target holds the capture, and then go to the captured
 * target or the one under the pointer; keys go to an open menu, the focused control or the form. A
 * press sets the capture, held buttons and click marks that later events read, so forget() must be
 * told of a target that goes away.
 */
#include "platform/input_router.h"

#include <cstdlib>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/mnemonic.h"

namespace kiri {

namespace {

TShiftState buttonBit(TMouseButton button) {
    switch (button) {
        case TMouseButton::Left:
            return ssLeft;
        case TMouseButton::Right:
            return ssRight;
        case TMouseButton::Middle:
            return ssMiddle;
    }
    return 0;
}

// Client coordinates to the target's own: with the target's left at 100, client x 130 becomes 30.
// During a capture the result can be negative or beyond the target's size. A form's bounds start
// at (0, 0), so its points stay as they are.
TPoint localPoint(const TMouseTarget& target, TPoint client) {
    const TRect bounds = target.clientBounds();
    return {client.x - bounds.left, client.y - bounds.top};
}

bool inside(const TMouseTarget& target, TPoint client) {
    return target.clientBounds().contains(client.x, client.y);
}

// Digits and capital letters are their own key codes here; 0 means the key cannot match a
// mnemonic.
char32_t keyAsLetter(TKey key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
    return 0;
}

}  // namespace

void TInputRouter::route(const TInputEvent& e) {
    if (e.form == nullptr || !e.form->visible()) return;
    // An open box swallows key releases, text and the wheel, so none of them reaches the window
    // beneath.
    if (app_.openBox() != nullptr) {
        if (e.kind == TInputKind::KeyDown) {
            boxKey(e);
        } else if (e.kind != TInputKind::KeyUp && e.kind != TInputKind::Text &&
                   e.kind != TInputKind::MouseWheel) {
            boxMouse(e);
        }
        return;
    }
    switch (e.kind) {
        case TInputKind::MouseDown:
            mouseDown(e);
            break;
        case TInputKind::MouseUp:
            mouseUp(e);
            break;
        case TInputKind::MouseMove:
            mouseMove(e);
            break;
        case TInputKind::MouseWheel:
            mouseWheel(e);
            break;
        case TInputKind::KeyDown:
            keyDown(e);
            break;
        case TInputKind::KeyUp:
            if (app_.menuTracker().active()) break;
            if (TControl* target = focusTarget(e)) {
                target->keyUp(e.key, e.shift);
            } else {
                formKey(e);
            }
            break;
        case TInputKind::Text:
            if (app_.menuTracker().active()) break;
            if (TControl* target = focusTarget(e)) target->textInput(e.text);
            break;
    }
}

void TInputRouter::forget(const TMouseTarget* target) {
    if (capture_ == target) {
        capture_ = nullptr;
        // Without this, the release still to come could click whatever lies under the pointer.
        // buttons_ is left alone, because the button is still down until its release is reported.
        clickArmed_ = false;
    }
    if (lastPress_ == target) lastPress_ = nullptr;
    if (pointerForm_ == target) pointerForm_ = nullptr;
}

void TInputRouter::forgetForm(const TForm* form) {
    // The cast gives null for a form or for no capture. A capture held by one of the form's
    // controls has to end with the form as well.
    const auto* control = dynamic_cast<const TControl*>(capture_);
    if (capture_ == form || (control != nullptr && &control->form() == form)) forget(capture_);
    if (pointerForm_ == form) pointerForm_ = nullptr;
}

void TInputRouter::releaseMouse() {
    capture_ = nullptr;
    clickArmed_ = false;
    buttons_ = 0;
}

TMouseTarget* TInputRouter::hitTarget(TForm& form, TPoint client) const {
    if (TControl* control = form.controlAt(client)) return control;
    return &form;
}

TMouseTarget* TInputRouter::pointerTarget() const {
    // The captured target wins wherever the pointer is. Without one, the hit test runs anew on the
    // last known position, so controls that have moved or hidden since are taken into account.
    if (capture_ != nullptr) return capture_;
    if (pointerForm_ == nullptr) return nullptr;
    return hitTarget(*pointerForm_, pointerClient_);
}

TControl* TInputRouter::focusTarget(const TInputEvent& e) const {
    TForm* form = e.form != nullptr ? e.form : app_.activeForm();
    if (form == nullptr) return nullptr;
    TControl* control = form->activeControl();
    // A hidden or disabled control may stay the form's active control, but it gets no keys; the
    // null lets callers turn to the form's own key handlers.
    if (control == nullptr || !control->visible() || !control->enabled()) return nullptr;
    return control;
}

void TInputRouter::chooseMenuItem(TMenuItem* item) {
    if (item == nullptr || !item->onClick) return;
    app_.runHandler(TStepSource::Event, [item] { item->onClick(*item); });
}

bool TInputRouter::menuMouse(const TInputEvent& e) {
    TMenuTracker& tracker = app_.menuTracker();
    const TPoint p{e.x, e.y};
    TMenuTracker::TResult result;
    switch (e.kind) {
        case TInputKind::MouseDown:
            result = tracker.mouseDown(*e.form, p);
            if (result.consumed) {
                pressTaken_ = true;
                app_.hints().cancel();
            }
            break;
        case TInputKind::MouseMove:
            result = tracker.mouseMove(*e.form, p);
            break;
        case TInputKind::MouseUp:
            result = tracker.mouseUp(*e.form, p);
            // The release of a press that the menu took belongs to the menu as well, even if the
            // tracker does not consume it. Otherwise the target beneath would get an onMouseUp
            // without an onMouseDown.
            if (pressTaken_) {
                pressTaken_ = false;
                result.consumed = true;
            }
            break;
        default:
            break;
    }
    chooseMenuItem(result.chosen);
    return result.consumed;
}

void TInputRouter::mouseDown(const TInputEvent& e) {
    pointerForm_ = e.form;
    pointerClient_ = e.form->frameToClient({e.x, e.y});
    // During a capture the menu is not asked, so a second button pressed in a drag stays with the
    // captured target.
    if (capture_ == nullptr && menuMouse(e)) return;
    app_.hints().cancel();
    app_.activate(e.form);

    const TPoint client = pointerClient_;
    TMouseTarget* target = capture_ != nullptr ? capture_ : hitTarget(*e.form, client);
    // The cast is null when the form itself was hit, so a press on bare window area leaves the
    // focus where it is.
    if (auto* control = dynamic_cast<TControl*>(target);
        control != nullptr && control->canFocus()) {
        control->setFocus();
    }
    // Only the first button takes the capture, which lasts until that same button is released.
    // Further buttons join buttons_ and are reported to the captured target.
    const bool firstButton = capture_ == nullptr;
    buttons_ |= buttonBit(e.button);
    if (firstButton) {
        capture_ = target;
        captureButton_ = e.button;
    }

    bool doubleClick = false;
    if (e.button == TMouseButton::Left) {
        // A double click needs the same target as the last left press, and the distance is tested
        // on each axis by itself. Times come from the events, not from the moment they are
        // handled.
        doubleClick = lastPress_ == target && e.time - lastPressTime_ <= kDoubleClickTime &&
                      std::abs(client.x - lastPressPos_.x) <= kDoubleClickDistance &&
                      std::abs(client.y - lastPressPos_.y) <= kDoubleClickDistance;
        // A double click ends the pair: the next press starts counting again.
        lastPress_ = doubleClick ? nullptr : target;
        lastPressTime_ = e.time;
        lastPressPos_ = client;
        // The second press of a pair arms no click, so a double click runs onMouseDown, onClick,
        // onMouseUp, then onDblClick, onMouseDown, onMouseUp, with onClick just once.
        clickArmed_ = !doubleClick;
    }

    const TPoint local = localPoint(*target, client);
    // buttons_ already holds the button just pressed, so a left press reports ssLeft; mouseUp()
    // removes the bit first, so the release does not.
    const TShiftState shift = e.shift | buttons_ | (doubleClick ? ssDouble : 0);
    app_.runHandler(TStepSource::Event, [&] {
        if (doubleClick && target->onDblClick) target->onDblClick(*target);
        if (target->onMouseDown) target->onMouseDown(*target, e.button, shift, local.x, local.y);
    });
}

void TInputRouter::mouseUp(const TInputEvent& e) {
    pointerForm_ = e.form;
    pointerClient_ = e.form->frameToClient({e.x, e.y});
    if (capture_ == nullptr && menuMouse(e)) return;
    buttons_ &= static_cast<TShiftState>(~buttonBit(e.button));

    // The target is read before the capture is dropped, so a release outside the pressed target
    // still reaches it. Capture and click mark are settled before any handler runs, so input
    // routed from within a handler would not meet the old ones.
    TMouseTarget* target = capture_ != nullptr ? capture_ : hitTarget(*e.form, pointerClient_);
    if (capture_ != nullptr && e.button == captureButton_) capture_ = nullptr;
    const TPoint client = pointerClient_;
    // A click needs the release within the bounds of the pressed target: press, drag out and
    // release gives onMouseUp alone. Only the bounds count, so another control lying on top at
    // that point does not prevent the click.
    const bool click = e.button == TMouseButton::Left && clickArmed_ && inside(*target, client);
    if (e.button == TMouseButton::Left) clickArmed_ = false;

    const TPoint local = localPoint(*target, client);
    const TShiftState shift = e.shift | buttons_;
    app_.runHandler(TStepSource::Event, [&] {
        if (click && target->onClick) target->onClick(*target);
        if (target->onMouseUp) target->onMouseUp(*target, e.button, shift, local.x, local.y);
    });
}

void TInputRouter::mouseMove(const TInputEvent& e) {
    pointerForm_ = e.form;
    pointerClient_ = e.form->frameToClient({e.x, e.y});
    if (capture_ == nullptr && menuMouse(e)) return;

    TMouseTarget* target = capture_ != nullptr ? capture_ : hitTarget(*e.form, pointerClient_);
    // A drag neither starts nor moves hints. Over bare window area the cast gives null, which
    // hides a showing hint.
    if (capture_ == nullptr) {
        app_.hints().pointerOver(dynamic_cast<TControl*>(target), pointerClient_,
                                 app_.clock().now());
    }
    const TPoint local = localPoint(*target, pointerClient_);
    const TShiftState shift = e.shift | buttons_;
    if (!target->onMouseMove) return;
    app_.runHandler(TStepSource::Event,
                    [&] { target->onMouseMove(*target, shift, local.x, local.y); });
}

void TInputRouter::mouseWheel(const TInputEvent& e) {
    // An open menu keeps the wheel from the window beneath it.
    if (app_.menuTracker().active()) return;
    pointerForm_ = e.form;
    pointerClient_ = e.form->frameToClient({e.x, e.y});
    app_.hints().cancel();
    TMouseTarget* target = capture_ != nullptr ? capture_ : hitTarget(*e.form, pointerClient_);
    // A control without a wheel handler passes the wheel to its window. The local point is worked
    // out after this choice, so it fits whichever target receives it.
    if (!target->onMouseWheel) target = e.form;
    if (!target->onMouseWheel) return;
    const TPoint local = localPoint(*target, pointerClient_);
    const TShiftState shift = e.shift | buttons_;
    target->onMouseWheel(*target, e.wheel, shift, local.x, local.y);
}

void TInputRouter::formKey(const TInputEvent& e) {
    TForm* form = e.form != nullptr ? e.form : app_.activeForm();
    if (form == nullptr) return;
    const TKeyEvent& handler = e.kind == TInputKind::KeyDown ? form->onKeyDown : form->onKeyUp;
    if (!handler) return;
    TKey key = e.key;
    handler(*form, key, e.shift);
}

void TInputRouter::keyDown(const TInputEvent& e) {
    TMenuTracker& tracker = app_.menuTracker();
    TMenuTracker::TResult result;
    // An open menu sees the key first. With none open, Alt with a letter or digit tries to open
    // one by its mnemonic. A key that neither consumes goes on to the focused control or the form.
    if (tracker.active()) {
        result = tracker.keyDown(e.key, e.shift);
    } else if ((e.shift & ssAlt) != 0 && keyAsLetter(e.key) != 0) {
        TForm* form = e.form != nullptr ? e.form : app_.activeForm();
        if (form != nullptr) result = tracker.openByMnemonic(*form, keyAsLetter(e.key));
        if (result.consumed) app_.hints().cancel();
    }
    if (result.consumed) {
        chooseMenuItem(result.chosen);
        return;
    }
    if (TControl* target = focusTarget(e)) {
        target->keyDown(e.key, e.shift);
    } else {
        formKey(e);
    }
}

void TInputRouter::boxMouse(const TInputEvent& e) {
    TForm* form = app_.boxForm();
    // The box takes the mouse only in the form that shows it; events of other windows go no
    // further.
    if (e.form != form || form == nullptr) {
        if (e.kind == TInputKind::MouseUp) pressTaken_ = false;
        return;
    }
    TMessageBox& box = app_.boxes_.front();
    // The layout is worked out afresh for each event from the present client bounds, so a resized
    // window needs no extra care here.
    const TBoxLayout layout = layoutBox(box, form->clientBounds());
    const int button = boxButtonAt(layout, form->frameToClient({e.x, e.y}));
    if (e.kind == TInputKind::MouseDown && e.button == TMouseButton::Left && button >= 0) {
        box.pressedButton = button;
        box.focusedButton = button;
        form->invalidate();
    } else if (e.kind == TInputKind::MouseUp && e.button == TMouseButton::Left) {
        // A button answers only when press and release fall on the same one; sliding off before
        // letting go cancels. pressedButton is reset before answerBox(), since box refers into
        // boxes_ and is not touched after the answer.
        const int pressed = box.pressedButton;
        box.pressedButton = -1;
        form->invalidate();
        if (pressed >= 0 && pressed == button) app_.answerBox(box.buttons[pressed].result);
    }
}

void TInputRouter::boxKey(const TInputEvent& e) {
    TForm* form = app_.boxForm();
    TMessageBox& box = app_.boxes_.front();
    const int count = static_cast<int>(box.buttons.size());
    switch (e.key) {
        case vkReturn:
        case vkSpace:
            // focusedButton has to be a valid index here; the mouse sets it only to a button it
            // hit, and the arrow step below wraps within count.
            app_.answerBox(box.buttons[box.focusedButton].result);
            return;
        case vkEscape:
            // Escape cancels a question and acknowledges an error.
            app_.answerBox(box.kind == TBoxKind::Confirm ? TModalResult::Cancel : TModalResult::Ok);
            return;
        case vkLeft:
        case vkRight:
        case vkTab: {
            const int step = e.key == vkLeft || (e.shift & ssShift) != 0 ? -1 : 1;
            // Adding count keeps the value from going negative, as % keeps the sign in C++. With
            // three buttons, back from 0 gives (0 - 1 + 3) % 3 = 2, and on from 2 gives (2 + 1 +
            // 3) % 3 = 0. Shift turns any of these keys backwards, Right included.
            box.focusedButton = (box.focusedButton + step + count) % count;
            if (form != nullptr) form->invalidate();
            return;
        }
        default:
            break;
    }
    const char32_t letter = keyAsLetter(e.key);
    for (const TBoxButton& button : box.buttons) {
        // The letter works without Alt. Returning right after the answer keeps the loop from going
        // on over the buttons of a box already answered.
        if (letter != 0 && parseMnemonic(button.caption).key == letter) {
            app_.answerBox(button.result);
            return;
        }
    }
}

}  // namespace kiri
