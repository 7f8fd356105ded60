// The input a driver feeds into the toolkit. It is deliberately small and knows
// nothing of any window system: the SDL driver translates its events into these,
// the headless driver builds them from script commands, and the same routing code
// (capture, double clicks, focus, menus, modal boxes) handles both.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/key_codes.h"

namespace kiri {

class TForm;

enum class TMouseButton { Left, Right, Middle };

// Modifier keys and buttons held, and the double-click mark of a second press.
using TShiftState = std::uint16_t;
constexpr TShiftState ssShift = 1 << 0;
constexpr TShiftState ssAlt = 1 << 1;
constexpr TShiftState ssCtrl = 1 << 2;
constexpr TShiftState ssLeft = 1 << 3;
constexpr TShiftState ssRight = 1 << 4;
constexpr TShiftState ssMiddle = 1 << 5;
constexpr TShiftState ssDouble = 1 << 6;

enum class TInputKind { MouseDown, MouseUp, MouseMove, MouseWheel, KeyDown, KeyUp, Text };

struct TInputEvent {
    TInputKind kind = TInputKind::MouseMove;
    // The window the event belongs to. Mouse positions are in that window's frame:
    // (0, 0) is the top-left of its menu bar when it has one, else of its client area
    // (see TForm::frameToClient). While a button is held the driver keeps reporting
    // the mouse to the window where it was pressed, as window systems do.
    TForm* form = nullptr;
    int x = 0;
    int y = 0;
    TMouseButton button = TMouseButton::Left;
    TShiftState shift = 0;  // modifier keys only; the toolkit adds the buttons held
    // For MouseWheel: notches turned, positive away from the player (up), negative
    // toward them.
    int wheel = 0;
    TKey key = 0;
    std::string text;  // UTF-8, for Text
    TMicros time = 0;  // on the application's clock; double clicks are measured with it
};

inline TInputEvent mouseEvent(TInputKind kind, TForm& form, int x, int y,
                              TMouseButton button = TMouseButton::Left, TShiftState shift = 0) {
    TInputEvent e;
    e.kind = kind;
    e.form = &form;
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift;
    return e;
}

inline TInputEvent wheelEvent(TForm& form, int x, int y, int notches, TShiftState shift = 0) {
    TInputEvent e = mouseEvent(TInputKind::MouseWheel, form, x, y, TMouseButton::Left, shift);
    e.wheel = notches;
    return e;
}

inline TInputEvent keyEvent(TInputKind kind, TForm& form, TKey key, TShiftState shift = 0) {
    TInputEvent e;
    e.kind = kind;
    e.form = &form;
    e.key = key;
    e.shift = shift;
    return e;
}

inline TInputEvent textEvent(TForm& form, std::string utf8) {
    TInputEvent e;
    e.kind = TInputKind::Text;
    e.form = &form;
    e.text = std::move(utf8);
    return e;
}

}  // namespace kiri
