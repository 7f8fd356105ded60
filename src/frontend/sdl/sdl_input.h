// TSdlInput: SDL's mouse, keyboard and text events as the toolkit's input events.
//
// - Mouse positions become frame pixels of the form under the pointer; while a
//   button is held they go to the window where it was pressed, wherever the
//   pointer is. The wheel goes where the pointer is, in whole notches.
// - Keys become the virtual keys the game's handlers know, with Shift, Ctrl and
//   Alt; they go to the window with the keyboard focus.
// - SDL's text input runs only while an edit box of the active window has the
//   focus, so elsewhere no input method wakes up. Typed text (full-width text an
//   input method commits too) goes to that box, and the text the method is still
//   composing shows in it.
// - Every event carries its own time on the application's clock, so double clicks
//   are measured between presses, not between the moments they were handled.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/input_event.h"

namespace kiri {

class TApplication;
class TControl;
class TEdit;
class TForm;
class TSdlWindow;

// The toolkit's virtual key for an SDL key, or 0 for a key the game never sees.
TKey keyOf(SDL_Keycode key);
TShiftState shiftOf(Uint16 modifiers);
std::optional<TMouseButton> buttonOf(Uint8 button);

class TSdlInput {
public:
    // The window of an SDL window id, or null.
    using TWindowLookup = std::function<TSdlWindow*(Uint32 windowId)>;
    // The window of a form, or null.
    using TFormLookup = std::function<TSdlWindow*(const TForm* form)>;

    TSdlInput(TApplication& app, TWindowLookup lookup, TFormLookup windowOf);

    // Delivers the input that `event` carries; false when it carries none.
    bool handle(const SDL_Event& event);
    // Starts or stops text input as the keyboard focus now asks, and keeps the
    // input method's window next to the box. Call after every change.
    void followFocus();

private:
    TMicros timeOf(Uint32 sdlTicks) const;
    void mouseButton(const SDL_MouseButtonEvent& e);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void mouseWheel(const SDL_MouseWheelEvent& e);
    void key(const SDL_KeyboardEvent& e);
    void text(const std::string& utf8, Uint32 windowId, Uint32 timestamp);
    void compose(const std::string& utf8);
    // The window that gets the mouse at a point of window `windowId`, and the
    // point in its frame.
    TSdlWindow* mouseWindow(Uint32 windowId, int& x, int& y) const;

    TApplication& app_;
    TWindowLookup lookup_;
    TFormLookup windowOf_;
    // The window where the buttons held were pressed, and which are held.
    std::optional<Uint32> captureWindow_;
    Uint32 buttonsHeld_ = 0;
    // What the wheel turned short of a whole notch so far.
    float wheelRest_ = 0;
    // Compared only: the box may be gone by the time the focus is looked at again.
    const TControl* textTarget_ = nullptr;
    SDL_Rect textArea_{0, 0, 0, 0};
};

}  // namespace kiri
