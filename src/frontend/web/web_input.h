// TWebInput: the browser's mouse, keyboard and text events as the toolkit's input.
//
// - Mouse positions become frame pixels of the window under the pointer (the
//   topmost box over the page first); while a button is held they go to the
//   window where it was pressed, wherever the pointer is, as a window system
//   does. A press on a window that is not the active one activates it first.
// - The wheel turns whole notches over the window under the pointer; a
//   touchpad's small turns add up to them. The page does not scroll.
// - Keys become the virtual keys the game's handlers know, with Shift, Ctrl and
//   Alt, and go to the active window. The game's own keys (F5 quick save, F9,
//   F11 full screen, F12 screenshot, Tab) are the game's, not the browser's;
//   shortcuts with Ctrl or Meta stay the browser's.
// - While an edit box has the focus a hidden text field of the page sits over it
//   and has the keyboard: what it takes (letters, and the text an input method
//   commits) goes to the box as typed text, and the method's composition shows in
//   the box while it lasts. Elsewhere no text field has the focus, so no input
//   method wakes up.
// - Every event carries its own time stamp onto the application's clock, so
//   double clicks are measured between presses, not between the moments the
//   events were handled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_event.h"

struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenWheelEvent;

namespace kiri {

class TApplication;
class TControl;
class TEdit;
class TForm;
class TWebCanvas;

// The toolkit's virtual key for a KeyboardEvent's `key` and `code`, or 0 for a key
// the game never sees.
TKey webKeyOf(std::string_view key, std::string_view code);

class TWebInput {
public:
    // The topmost window at a page point, or null.
    using TCanvasAt = std::function<TWebCanvas*(double x, double y)>;
    // The window of a form, or null.
    using TCanvasOf = std::function<TWebCanvas*(const TForm* form)>;
    // Hands an event to the application (the driver may hold it back for a while).
    using TDeliver = std::function<void(TInputEvent event)>;

    TWebInput(TApplication& app, TCanvasAt canvasAt, TCanvasOf canvasOf, TDeliver deliver);

    // The callbacks of html5.h; true when the event was the game's, and the
    // browser is to do nothing more with it.
    bool mouse(int eventType, const EmscriptenMouseEvent& e);
    bool key(int eventType, const EmscriptenKeyboardEvent& e);
    bool wheel(const EmscriptenWheelEvent& e);
    // From the hidden text field.
    void text(const std::string& utf8);
    void compose(const std::string& utf8);
    // Puts the hidden text field over the box with the focus, or lets it go. Call
    // after every change.
    void followFocus();

private:
    TMicros timeOf(double eventMs) const;

    TApplication& app_;
    TCanvasAt canvasAt_;
    TCanvasOf canvasOf_;
    TDeliver deliver_;
    // The window where the buttons held were pressed, and which are held.
    const TForm* captureForm_ = nullptr;
    unsigned buttonsHeld_ = 0;
    // Notches turned by less than a whole one so far, positive away from the player.
    double wheelRest_ = 0;
    // Compared only: the box may be gone by the time the focus is looked at again.
    const TControl* textTarget_ = nullptr;
    double textArea_[4] = {0, 0, 0, 0};
};

}  // namespace kiri
