// TInputRouter: turns a driver's input events into the toolkit's events, the same
// way for every driver.
//
// - Modal boxes come first: while one is open, only it gets input.
// - An open menu comes next; a press on the menu bar opens one; Alt+mnemonic opens
//   one from the keyboard.
// - A press goes to the top-most visible, enabled control under the pointer (or the
//   form), which then holds the mouse until that button is released: moves and the
//   release reach it wherever the pointer is. A left release inside it is a click.
// - A second left press on the same control within 500 ms and 2 pixels of the first
//   is a double click: OnDblClick, then OnMouseDown with ssDouble, and no click on
//   its release.
// - The wheel goes to the control under the pointer (or holding the mouse), or to
//   its form when the control has no wheel handler.
// - Keys and typed text go to the focused control of the active window; keys that
//   arrive while no control has the focus go to the window's own key handlers.
#pragma once

#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/types.h"

namespace kiri {

class TApplication;
class TControl;
class TForm;
class TMenuItem;
class TMouseTarget;

class TInputRouter {
public:
    static constexpr TMicros kDoubleClickTime = millis(500);
    static constexpr int kDoubleClickDistance = 2;

    explicit TInputRouter(TApplication& app) : app_(app) {}

    void route(const TInputEvent& event);
    // A control or form went away, or stopped taking the mouse.
    void forget(const TMouseTarget* target);
    // A form was hidden: the mouse it or its controls held is released.
    void forgetForm(const TForm* form);
    // A modal box opened: whoever held the mouse lets go, and the release that
    // follows belongs to the box.
    void releaseMouse();
    // The receiver of the pointer now: the one holding the mouse, else the one
    // under it.
    TMouseTarget* pointerTarget() const;

private:
    void mouseDown(const TInputEvent& e);
    void mouseUp(const TInputEvent& e);
    void mouseMove(const TInputEvent& e);
    void mouseWheel(const TInputEvent& e);
    void keyDown(const TInputEvent& e);
    void formKey(const TInputEvent& e);
    void boxMouse(const TInputEvent& e);
    void boxKey(const TInputEvent& e);
    bool menuMouse(const TInputEvent& e);
    void chooseMenuItem(TMenuItem* item);
    TMouseTarget* hitTarget(TForm& form, TPoint client) const;
    TControl* focusTarget(const TInputEvent& e) const;

    TApplication& app_;
    TMouseTarget* capture_ = nullptr;
    TMouseButton captureButton_ = TMouseButton::Left;
    bool clickArmed_ = false;
    TShiftState buttons_ = 0;
    // A press taken by the menu or a box: its release is theirs too.
    bool pressTaken_ = false;
    TMouseTarget* lastPress_ = nullptr;
    TMicros lastPressTime_ = 0;
    TPoint lastPressPos_;
    TForm* pointerForm_ = nullptr;
    TPoint pointerClient_;
};

}  // namespace kiri
