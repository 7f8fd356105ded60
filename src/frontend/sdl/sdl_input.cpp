/*
 * Turns SDL's mouse, keyboard and text events into toolkit input events and delivers them to the
 * application. handle picks a translator by event type; the mouse ones ask mouseWindow which
 * window gets the event, then toFrame for the frame pixel. A press sets captureWindow_ and
 * buttonsHeld_, which steer later mouse events until the last held button is released. followFocus
 * works apart from handle: it compares the focused edit box with the one it last saw and switches
 * SDL's text input to match.
 */
#include "frontend/sdl/sdl_input.h"

#include <algorithm>

#include "frontend/sdl/sdl_window.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/form.h"

namespace kiri {

namespace {

struct TKeyRow {
    SDL_Keycode sdl;
    TKey key;
};

// Keys that keyOf does not work out by arithmetic. Left and right modifiers share one virtual key,
// and the keypad's digits give the same codes as the main digit keys, so handlers cannot tell them
// apart.
constexpr TKeyRow kKeys[] = {
    {SDLK_BACKSPACE, vkBack},  {SDLK_TAB, vkTab},       {SDLK_RETURN, vkReturn},
    {SDLK_KP_ENTER, vkReturn}, {SDLK_LSHIFT, vkShift},  {SDLK_RSHIFT, vkShift},
    {SDLK_LCTRL, vkControl},   {SDLK_RCTRL, vkControl}, {SDLK_LALT, vkMenu},
    {SDLK_RALT, vkMenu},       {SDLK_ESCAPE, vkEscape}, {SDLK_SPACE, vkSpace},
    {SDLK_PAGEUP, vkPrior},    {SDLK_PAGEDOWN, vkNext}, {SDLK_END, vkEnd},
    {SDLK_HOME, vkHome},       {SDLK_LEFT, vkLeft},     {SDLK_UP, vkUp},
    {SDLK_RIGHT, vkRight},     {SDLK_DOWN, vkDown},     {SDLK_INSERT, vkInsert},
    {SDLK_DELETE, vkDelete},   {SDLK_KP_0, '0'},        {SDLK_KP_1, '1'},
    {SDLK_KP_2, '2'},          {SDLK_KP_3, '3'},        {SDLK_KP_4, '4'},
    {SDLK_KP_5, '5'},          {SDLK_KP_6, '6'},        {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},          {SDLK_KP_9, '9'},
};

}  // namespace

TKey keyOf(SDL_Keycode key) {
    // SDL's letter codes are the lower-case characters, the toolkit's the upper-case ones: SDLK_c
    // is SDLK_a + 2 and gives 'C'. Digits and function keys are offset the same way, so F5 gives
    // vkF1 + 4.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<TKey>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<TKey>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<TKey>(vkF1 + (key - SDLK_F1));
    for (const TKeyRow& row : kKeys)
        if (row.sdl == key) return row.key;
    return 0;
}

TShiftState shiftOf(Uint16 modifiers) {
    TShiftState shift = 0;
    if (modifiers & KMOD_SHIFT) shift |= ssShift;
    if (modifiers & KMOD_CTRL) shift |= ssCtrl;
    if (modifiers & KMOD_ALT) shift |= ssAlt;
    return shift;
}

// Side buttons have no counterpart here; they give nullopt, and mouseButton drops the event before
// it touches the capture.
std::optional<TMouseButton> buttonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return TMouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return TMouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return TMouseButton::Middle;
        default:
            return std::nullopt;
    }
}

TSdlInput::TSdlInput(TApplication& app, TWindowLookup lookup, TFormLookup windowOf)
    : app_(app), lookup_(std::move(lookup)), windowOf_(std::move(windowOf)) {
    // SDL starts with text input on; it waits for an edit box to take the focus.
    SDL_StopTextInput();
}

TMicros TSdlInput::timeOf(Uint32 sdlTicks) const {
    const Uint32 age = SDL_GetTicks() - sdlTicks;  // wraps correctly
    // An event stamped 30 ms ago gets the clock's present time less millis(30). The floor at 0
    // keeps an event older than the clock's own start from getting a negative time.
    return std::max<TMicros>(app_.clock().now() - millis(age), 0);
}

bool TSdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(event.button);
            return true;
        case SDL_MOUSEMOTION:
            mouseMotion(event.motion);
            return true;
        case SDL_MOUSEWHEEL:
            mouseWheel(event.wheel);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            return true;
        case SDL_TEXTINPUT:
            text(event.text.text, event.text.windowID, event.text.timestamp);
            return true;
        case SDL_TEXTEDITING:
            compose(event.edit.text);
            return true;
        case SDL_TEXTEDITING_EXT:
            compose(event.editExt.text != nullptr ? event.editExt.text : "");
            // SDL hands over this text on the heap, so the receiver must free it; by now compose
            // has worked from its own std::string copy.
            SDL_free(event.editExt.text);
            return true;
        default:
            return false;
    }
}

// x and y come in relative to window `windowId` and are rewritten only when the capture moves the
// event to another window. If the capturing window can no longer be found, the reported one is
// used; the result is null when that is unknown too.
TSdlWindow* TSdlInput::mouseWindow(Uint32 windowId, int& x, int& y) const {
    TSdlWindow* window = lookup_(windowId);
    if (captureWindow_ && *captureWindow_ != windowId) {
        // Reported to another window while the buttons are held: the press's
        // window gets it, at the pointer's place relative to that window.
        if (TSdlWindow* holder = lookup_(*captureWindow_)) {
            int gx = 0;
            int gy = 0;
            int wx = 0;
            int wy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(holder->handle(), &wx, &wy);
            // A pointer at (500, 300) on the desktop, with the window at (420, 250), gives (80,
            // 50). The result may be negative or past the window's edge.
            x = gx - wx;
            y = gy - wy;
            window = holder;
        }
    }
    return window;
}

void TSdlInput::mouseButton(const SDL_MouseButtonEvent& e) {
    const std::optional<TMouseButton> button = buttonOf(e.button);
    if (!button) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    int x = e.x;
    int y = e.y;
    // Looked up before a release clears the capture below, so the window that got the press gets
    // the release as well.
    TSdlWindow* window = mouseWindow(e.windowID, x, y);
    if (window == nullptr) return;
    if (down) {
        // A second button pressed while one is held leaves the capture where it is. With left and
        // right down the mask is 1 | 4 = 5; releasing left leaves 4 and the capture, then
        // releasing right leaves 0 and ends it.
        if (!captureWindow_) captureWindow_ = SDL_GetWindowID(window->handle());
        buttonsHeld_ |= SDL_BUTTON(e.button);
    } else {
        buttonsHeld_ &= ~SDL_BUTTON(e.button);
        if (buttonsHeld_ == 0) captureWindow_.reset();
    }
    const TPoint at = window->toFrame(x, y);
    TInputEvent event = mouseEvent(down ? TInputKind::MouseDown : TInputKind::MouseUp,
                                   window->form(), at.x, at.y, *button, shiftOf(SDL_GetModState()));
    event.time = timeOf(e.timestamp);
    app_.deliver(std::move(event));
}

void TSdlInput::mouseMotion(const SDL_MouseMotionEvent& e) {
    int x = e.x;
    int y = e.y;
    TSdlWindow* window = mouseWindow(e.windowID, x, y);
    if (window == nullptr) return;
    const TPoint at = window->toFrame(x, y);
    TInputEvent event = mouseEvent(TInputKind::MouseMove, window->form(), at.x, at.y,
                                   TMouseButton::Left, shiftOf(SDL_GetModState()));
    event.time = timeOf(e.timestamp);
    app_.deliver(std::move(event));
}

void TSdlInput::mouseWheel(const SDL_MouseWheelEvent& e) {
    // A touchpad turns the wheel by fractions of a notch: they add up to whole ones.
    const float turned = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.preciseY : e.preciseY;
    wheelRest_ += turned;
    // The cast cuts towards zero, so both directions behave alike: three turns of 0.4 make 1.2,
    // which sends 1 notch and keeps 0.2, while -1.5 sends -1 and keeps -0.5.
    const int notches = static_cast<int>(wheelRest_);
    if (notches == 0) return;
    wheelRest_ -= static_cast<float>(notches);
    int x = e.mouseX;
    int y = e.mouseY;
    TSdlWindow* window = mouseWindow(e.windowID, x, y);
    if (window == nullptr) return;
    const TPoint at = window->toFrame(x, y);
    TInputEvent event = wheelEvent(window->form(), at.x, at.y, notches, shiftOf(SDL_GetModState()));
    event.time = timeOf(e.timestamp);
    app_.deliver(std::move(event));
}

void TSdlInput::key(const SDL_KeyboardEvent& e) {
    const TKey key = keyOf(e.keysym.sym);
    if (key == 0) return;
    TSdlWindow* window = lookup_(e.windowID);
    // Without a window for the id, the active form gets the key; with neither, the key is dropped.
    TForm* form = window != nullptr ? &window->form() : app_.activeForm();
    if (form == nullptr) return;
    TInputEvent event = keyEvent(e.type == SDL_KEYDOWN ? TInputKind::KeyDown : TInputKind::KeyUp,
                                 *form, key, shiftOf(e.keysym.mod));
    event.time = timeOf(e.timestamp);
    app_.deliver(std::move(event));
}

void TSdlInput::text(const std::string& utf8, Uint32 windowId, Uint32 timestamp) {
    // A letter typed with Ctrl or the left Alt is a command (Alt+F opens a menu),
    // not text; the right Alt stays free for the keyboards that type with it.
    if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) return;
    TSdlWindow* window = lookup_(windowId);
    TForm* form = window != nullptr ? &window->form() : app_.activeForm();
    if (form == nullptr || utf8.empty()) return;
    TInputEvent event = textEvent(*form, utf8);
    event.time = timeOf(timestamp);
    app_.deliver(std::move(event));
}

void TSdlInput::compose(const std::string& utf8) {
    if (TEdit* edit = focusedEdit(app_)) edit->setComposition(utf8);
}

void TSdlInput::followFocus() {
    TEdit* edit = focusedEdit(app_);
    if (edit != textTarget_) {
        // A composition left behind in a box that lost the focus goes with it.
        dropComposition(app_, textTarget_);
        textTarget_ = edit;
        if (edit != nullptr) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        // Clearing the remembered area makes the comparison below report the new box's place, even
        // when it lies where the old one did.
        textArea_ = {0, 0, 0, 0};
    }
    if (edit == nullptr) return;
    // The input method's window opens under the box.
    const TSdlWindow* window = windowOf_(&edit->form());
    if (window == nullptr) return;
    const TRect box = edit->boundsRect();
    const TPoint topLeft = edit->form().clientToFrame({box.left, box.top});
    SDL_Rect area =
        window->toWindow({topLeft.x, topLeft.y, topLeft.x + box.width(), topLeft.y + box.height()});
    if (area.x != textArea_.x || area.y != textArea_.y || area.w != textArea_.w ||
        area.h != textArea_.h) {
        textArea_ = area;
        SDL_SetTextInputRect(&area);
    }
}

}  // namespace kiri
