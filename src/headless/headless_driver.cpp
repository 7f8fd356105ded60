/*
 * Acts as the player of an application on a virtual clock: client positions, keys and text become
 * input events, stamped with the current virtual time and delivered at once. Mouse calls share one
 * private function that first moves the pointer where needed. A press may run the loop before it
 * goes out, so virtual time can pass inside it. A command that cannot be carried out is thrown as
 * EHeadlessError.
 */
#include "headless/headless_driver.h"

#include <fstream>

#include "headless/png_codec.h"
#include "headless/virtual_loop.h"
#include "platform/bmp_codec.h"
#include "platform/form.h"
#include "platform/input_router.h"
#include "platform/menu.h"

namespace kiri {

THeadlessDriver::THeadlessDriver(TApplication& app, TVirtualClock& clock)
    : app_(app), clock_(clock), compositor_(app) {}

void THeadlessDriver::runFor(std::int64_t ms) {
    runVirtualLoop(app_, clock_, clock_.now() + millis(ms));
}

bool THeadlessDriver::runUntil(const std::function<bool()>& done, std::int64_t limitMs) {
    return runVirtualLoop(app_, clock_, clock_.now() + millis(limitMs), done);
}

TForm& THeadlessDriver::mainForm() const {
    TForm* form = app_.mainForm();
    if (form == nullptr) throw EHeadlessError("there is no main window");
    return *form;
}

TForm& THeadlessDriver::formOr(TForm* form) const {
    return form != nullptr ? *form : mainForm();
}

void THeadlessDriver::mouse(TInputKind kind, int x, int y, TMouseButton button, TForm& form) {
    if (!form.visible()) throw EHeadlessError("window " + form.name() + " is not showing");
    const TPoint at = form.clientToFrame({x, y});
    if (kind != TInputKind::MouseMove) {
        // The last position is kept per window in frame pixels, so a second click on the same spot
        // sends no extra move. The nested call is itself a move, so it goes no deeper, and it
        // records the position before the button event goes out.
        const auto it = pointer_.find(&form);
        if (it == pointer_.end() || it->second != at)
            mouse(TInputKind::MouseMove, x, y, button, form);
    }
    pointer_[&form] = at;
    TInputEvent e = mouseEvent(kind, form, at.x, at.y, button);
    e.time = clock_.now();
    app_.deliver(e);
}

void THeadlessDriver::waitForFreshPress() {
    if (!lastPress_) return;
    // A press counts as fresh one microsecond after the double-click time has passed. The rest is
    // rounded up to whole milliseconds, so 300001 µs runs 301 ms; rounding down would stop just
    // short.
    const TMicros quiet = *lastPress_ + TInputRouter::kDoubleClickTime + 1 - clock_.now();
    if (quiet > 0) runFor((quiet + 999) / 1000);
}

void THeadlessDriver::press(int x, int y, TMouseButton button, TForm* form) {
    waitForFreshPress();
    mouse(TInputKind::MouseDown, x, y, button, formOr(form));
    lastPress_ = clock_.now();
}

void THeadlessDriver::release(int x, int y, TMouseButton button, TForm* form) {
    mouse(TInputKind::MouseUp, x, y, button, formOr(form));
}

void THeadlessDriver::move(int x, int y, TForm* form) {
    mouse(TInputKind::MouseMove, x, y, TMouseButton::Left, formOr(form));
}

void THeadlessDriver::click(int x, int y, TForm* form) {
    press(x, y, TMouseButton::Left, form);
    release(x, y, TMouseButton::Left, form);
}

void THeadlessDriver::dblclick(int x, int y, TForm* form) {
    click(x, y, form);
    TForm& target = formOr(form);
    // Sent past press(), whose wait would turn this into a fresh press. Nothing here runs the loop
    // between the two presses.
    mouse(TInputKind::MouseDown, x, y, TMouseButton::Left, target);
    mouse(TInputKind::MouseUp, x, y, TMouseButton::Left, target);
}

void THeadlessDriver::key(TKey key, TShiftState shift) {
    // Each half looks up the active window for itself: if the key's press makes another window
    // active, the release goes there.
    keyDown(key, shift);
    keyUp(key, shift);
}

void THeadlessDriver::keyDown(TKey key, TShiftState shift) {
    // Without an active window the main window gets the key; with neither, mainForm() throws.
    TForm* form = app_.activeForm() != nullptr ? app_.activeForm() : &mainForm();
    TInputEvent e = keyEvent(TInputKind::KeyDown, *form, key, shift);
    e.time = clock_.now();
    app_.deliver(e);
}

void THeadlessDriver::keyUp(TKey key, TShiftState shift) {
    TForm* form = app_.activeForm() != nullptr ? app_.activeForm() : &mainForm();
    TInputEvent e = keyEvent(TInputKind::KeyUp, *form, key, shift);
    e.time = clock_.now();
    app_.deliver(e);
}

void THeadlessDriver::type(const std::string& utf8) {
    TForm* form = app_.activeForm() != nullptr ? app_.activeForm() : &mainForm();
    TInputEvent e = textEvent(*form, utf8);
    e.time = clock_.now();
    app_.deliver(e);
}

TMenuItem* THeadlessDriver::findMenuItem(const std::string& name) const {
    for (const TForm* form : app_.forms()) {
        // A menu whose bar takes up no height counts as absent. Among the other windows the first
        // match in the order of forms() wins.
        if (!form->visible() || form->menu() == nullptr || form->menuBarHeight() == 0) continue;
        if (TMenuItem* item = form->menu()->findItem(name)) return item;
    }
    return nullptr;
}

void THeadlessDriver::menu(const std::string& itemName) {
    TMenuItem* item = findMenuItem(itemName);
    if (item == nullptr) throw EHeadlessError("no menu item " + itemName + " on a menu bar");
    // An open box and a submenu are ruled out first, so that the last message is left for items
    // the application itself turns down.
    if (app_.openBox() != nullptr) throw EHeadlessError("a box is open: " + app_.openBox()->text);
    if (item->hasSubmenu()) throw EHeadlessError("menu item " + itemName + " opens a submenu");
    if (!app_.chooseMenuItem(*item)) {
        throw EHeadlessError("menu item " + itemName + " cannot be chosen (disabled or hidden)");
    }
}

void THeadlessDriver::answer(TModalResult result) {
    if (app_.openBox() == nullptr) throw EHeadlessError("no box is open");
    if (!app_.answerBox(result)) throw EHeadlessError("the open box has no such button");
}

const TBitmap& THeadlessDriver::frame(TForm* form) {
    TForm& target = formOr(form);
    // Each window keeps one bitmap, which the next call for that window overwrites. Calls for
    // other windows leave the reference valid, since map entries do not move.
    TBitmap& bitmap = frames_[&target];
    compositor_.composeWindow(target, bitmap);
    return bitmap;
}

void THeadlessDriver::screenshot(const std::string& path, TForm* form) {
    // The comparison is case-sensitive: "a.PNG" is refused.
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    // The picture is encoded before the file is opened, so a wrong ending or a failed encoding
    // leaves an existing file as it was.
    std::vector<std::uint8_t> bytes;
    if (endsWith(".bmp")) {
        bytes = encodeBmp24(frame(form));
    } else if (endsWith(".png")) {
        bytes = encodePng(frame(form));
    } else {
        throw EHeadlessError("a screenshot is a .bmp or .png file: " + path);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw EHeadlessError("cannot write " + path);
}

}  // namespace kiri
