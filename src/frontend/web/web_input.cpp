#include "frontend/web/web_input.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "frontend/web/web_canvas.h"
#include "frontend/web/web_page.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/utf8.h"

namespace kiri {

namespace {

struct TCodeRow {
    std::string_view code;
    TKey key;
};

constexpr std::array<TCodeRow, 22> kCodes{{
    {"Backspace", vkBack},
    {"Tab", vkTab},
    {"Enter", vkReturn},
    {"NumpadEnter", vkReturn},
    {"ShiftLeft", vkShift},
    {"ShiftRight", vkShift},
    {"ControlLeft", vkControl},
    {"ControlRight", vkControl},
    {"AltLeft", vkMenu},
    {"AltRight", vkMenu},
    {"Escape", vkEscape},
    {"Space", vkSpace},
    {"PageUp", vkPrior},
    {"PageDown", vkNext},
    {"End", vkEnd},
    {"Home", vkHome},
    {"ArrowLeft", vkLeft},
    {"ArrowUp", vkUp},
    {"ArrowRight", vkRight},
    {"ArrowDown", vkDown},
    {"Insert", vkInsert},
    {"Delete", vkDelete},
}};

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Keys that stay the browser's: its shortcuts. F5, F11 and F12 are the game's
// (quick save, full screen, screenshot): the page takes them from the browser.
bool browsersKey(const EmscriptenKeyboardEvent& e) {
    const std::string_view code = e.code;
    return e.metaKey || (e.ctrlKey && !e.altKey && code != "ControlLeft" && code != "ControlRight");
}

// How far a browser's wheel event turns, in notches, by its delta mode: pixels
// (about 100 a notch in Chromium and Firefox), lines (3 a notch) or pages.
double notchesOf(double delta, unsigned long mode) {
    switch (mode) {
        case DOM_DELTA_LINE:
            return delta / 3;
        case DOM_DELTA_PAGE:
            return delta;
        default:
            return delta / 100;
    }
}

TShiftState shiftOf(bool shift, bool ctrl, bool alt) {
    TShiftState state = 0;
    if (shift) state |= ssShift;
    if (ctrl) state |= ssCtrl;
    if (alt) state |= ssAlt;
    return state;
}

std::optional<TMouseButton> buttonOf(unsigned short button) {
    switch (button) {
        case 0:
            return TMouseButton::Left;
        case 1:
            return TMouseButton::Middle;
        case 2:
            return TMouseButton::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

TKey webKeyOf(std::string_view key, std::string_view code) {
    // Letters as the keyboard's layout names them, like the desktop's key symbols.
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        return static_cast<TKey>(std::toupper(static_cast<unsigned char>(key[0])));
    if (code.size() == 4 && startsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<TKey>(code[3]);
    if (code.size() == 6 && startsWith(code, "Digit") && std::isdigit(code[5])) return code[5];
    if (code.size() == 7 && startsWith(code, "Numpad") && std::isdigit(code[6])) return code[6];
    if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
        int n = 0;
        for (char c : code.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12 ? static_cast<TKey>(vkF1 + n - 1) : 0;
    }
    for (const TCodeRow& row : kCodes)
        if (row.code == code) return row.key;
    return 0;
}

TWebInput::TWebInput(TApplication& app, TCanvasAt canvasAt, TCanvasOf canvasOf, TDeliver deliver)
    : app_(app),
      canvasAt_(std::move(canvasAt)),
      canvasOf_(std::move(canvasOf)),
      deliver_(std::move(deliver)) {}

TMicros TWebInput::timeOf(double eventMs) const {
    const double ageMs = std::max(emscripten_get_now() - eventMs, 0.0);
    return std::max<TMicros>(app_.clock().now() - static_cast<TMicros>(ageMs * 1000), 0);
}

bool TWebInput::mouse(int eventType, const EmscriptenMouseEvent& e) {
    const double x = e.clientX;
    const double y = e.clientY;
    TWebCanvas* canvas = canvasAt_(x, y);
    if (captureForm_ != nullptr) {
        TWebCanvas* holder = canvasOf_(captureForm_);
        if (holder != nullptr) {
            canvas = holder;
        } else {
            captureForm_ = nullptr;
            buttonsHeld_ = 0;
        }
    }
    if (canvas == nullptr) return false;
    TForm& form = canvas->form();
    const TPoint at = canvas->toFrame(x, y);
    const TShiftState shift = shiftOf(e.shiftKey, e.ctrlKey, e.altKey);
    TInputEvent event;
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        event = mouseEvent(TInputKind::MouseMove, form, at.x, at.y, TMouseButton::Left, shift);
    } else {
        const std::optional<TMouseButton> button = buttonOf(e.button);
        if (!button) return false;
        const bool down = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
        const unsigned bit = 1u << e.button;
        if (down) {
            if (captureForm_ == nullptr) captureForm_ = &form;
            buttonsHeld_ |= bit;
            // The player chose this window: it is the active one now.
            if (app_.activeForm() != &form) form.setFocus();
        } else {
            if ((buttonsHeld_ & bit) == 0) return false;  // pressed outside the game
            buttonsHeld_ &= ~bit;
            if (buttonsHeld_ == 0) captureForm_ = nullptr;
        }
        event = mouseEvent(down ? TInputKind::MouseDown : TInputKind::MouseUp, form, at.x, at.y,
                           *button, shift);
    }
    event.time = timeOf(e.timestamp);
    deliver_(std::move(event));
    return true;
}

bool TWebInput::wheel(const EmscriptenWheelEvent& e) {
    const EmscriptenMouseEvent& m = e.mouse;
    TWebCanvas* canvas = canvasAt_(m.clientX, m.clientY);
    if (canvas == nullptr) return false;
    // The browser's delta grows towards the player; the toolkit's notches away.
    wheelRest_ -= notchesOf(e.deltaY, e.deltaMode);
    const int notches = static_cast<int>(wheelRest_);
    if (notches == 0) return true;
    wheelRest_ -= notches;
    TForm& form = canvas->form();
    const TPoint at = canvas->toFrame(m.clientX, m.clientY);
    TInputEvent event =
        wheelEvent(form, at.x, at.y, notches, shiftOf(m.shiftKey, m.ctrlKey, m.altKey));
    event.time = timeOf(m.timestamp);
    deliver_(std::move(event));
    return true;
}

bool TWebInput::key(int eventType, const EmscriptenKeyboardEvent& e) {
    // 229 is a key the input method is working with: it is the method's.
    if (e.keyCode == 229 || browsersKey(e)) return false;
    const TKey key = webKeyOf(e.key, e.code);
    if (key == 0) return false;
    TForm* form = app_.activeForm();
    if (form == nullptr) return false;
    TInputEvent event =
        keyEvent(eventType == EMSCRIPTEN_EVENT_KEYDOWN ? TInputKind::KeyDown : TInputKind::KeyUp,
                 *form, key, shiftOf(e.shiftKey, e.ctrlKey, e.altKey));
    event.time = timeOf(e.timestamp);
    deliver_(std::move(event));
    // A character typed into the text field must reach it as well, to come back as
    // typed text; any other key is the game's alone (Tab, Backspace and the arrows
    // would move the page, Alt and a letter would open the browser's menu).
    const std::string_view name = e.key;
    const bool character = !name.empty() && nextCharStart(name, 0) == name.size();
    return !(textTarget_ != nullptr && character && !e.altKey);
}

void TWebInput::text(const std::string& utf8) {
    TForm* form = app_.activeForm();
    if (form == nullptr || utf8.empty()) return;
    TInputEvent event = textEvent(*form, utf8);
    event.time = app_.clock().now();
    deliver_(std::move(event));
}

void TWebInput::compose(const std::string& utf8) {
    if (TEdit* edit = focusedEdit(app_)) edit->setComposition(utf8);
}

void TWebInput::followFocus() {
    TEdit* edit = focusedEdit(app_);
    const TWebCanvas* canvas = edit != nullptr ? canvasOf_(&edit->form()) : nullptr;
    if (canvas == nullptr) edit = nullptr;
    if (edit != textTarget_) {
        // A composition left behind in a box that lost the focus goes with it.
        dropComposition(app_, textTarget_);
        textTarget_ = edit;
        std::fill(std::begin(textArea_), std::end(textArea_), 0);
        if (edit == nullptr) kiri_text_release();
    }
    if (edit == nullptr) return;
    // The input method's window opens at the box.
    const TRect box = edit->boundsRect();
    const TPoint topLeft = edit->form().clientToFrame({box.left, box.top});
    double area[4];
    canvas->toPage({topLeft.x, topLeft.y, topLeft.x + box.width(), topLeft.y + box.height()},
                   area[0], area[1], area[2], area[3]);
    if (!std::equal(std::begin(area), std::end(area), std::begin(textArea_))) {
        std::copy(std::begin(area), std::end(area), std::begin(textArea_));
        kiri_text_focus(area[0], area[1], area[2], area[3]);
    }
}

}  // namespace kiri
