// THeadlessDriver: runs the application on a virtual clock, with no display and no
// audio device, and acts as the player through a C++ API. Tests use it directly; the
// script runner puts a line-based language on the same calls.
//
// Time moves only in runFor/runUntil, and as fast as the CPU allows. Input goes in
// at the current virtual time, in client coordinates of the main window unless a form
// is named; a click moves the pointer there first, as a real pointer would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/compositor.h"

namespace kiri {

class TForm;
class TMenuItem;

// A command the driver cannot carry out (no such item, no box open, ...).
class EHeadlessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class THeadlessDriver {
public:
    THeadlessDriver(TApplication& app, TVirtualClock& clock);

    TApplication& app() const { return app_; }
    TVirtualClock& clock() const { return clock_; }

    // Runs every deadline within the next `ms` milliseconds of virtual time.
    void runFor(std::int64_t ms);
    // Runs until `done` holds (checked before starting and after every step) or
    // `limitMs` have passed; returns whether it came true.
    bool runUntil(const std::function<bool()>& done, std::int64_t limitMs);

    // A press is always a fresh one: when the last press was so recent that this
    // one would make a double click, the loop first runs until it would not (at
    // most 500 ms). dblclick() is the way to double-click.
    void press(int x, int y, TMouseButton button = TMouseButton::Left, TForm* form = nullptr);
    // Runs the loop until a press now would be a fresh one, not the second of a
    // double click.
    void waitForFreshPress();
    void release(int x, int y, TMouseButton button = TMouseButton::Left, TForm* form = nullptr);
    void move(int x, int y, TForm* form = nullptr);
    void click(int x, int y, TForm* form = nullptr);
    void dblclick(int x, int y, TForm* form = nullptr);
    // Presses and releases a key in the active window.
    void key(TKey key, TShiftState shift = 0);
    // Presses a key and holds it, or lets it go: a key kept down, as Ctrl for
    // skipping read text.
    void keyDown(TKey key, TShiftState shift = 0);
    void keyUp(TKey key, TShiftState shift = 0);
    // Types UTF-8 text into the active window.
    void type(const std::string& utf8);
    // Chooses the item with this name from the menu bar of a visible window.
    void menu(const std::string& itemName);
    // Answers the open box; throws when none is open or it has no such button.
    void answer(TModalResult result);

    // The main window (or `form`) composed with its menu bar.
    const TBitmap& frame(TForm* form = nullptr);
    // Writes frame() to a .bmp or .png file.
    void screenshot(const std::string& path, TForm* form = nullptr);

    TForm& mainForm() const;
    // A menu item on the menu bar of a visible window, or null.
    TMenuItem* findMenuItem(const std::string& name) const;

private:
    TForm& formOr(TForm* form) const;
    void mouse(TInputKind kind, int x, int y, TMouseButton button, TForm& form);

    TApplication& app_;
    TVirtualClock& clock_;
    TCompositor compositor_;
    std::map<const TForm*, TBitmap> frames_;
    std::map<const TForm*, TPoint> pointer_;
    std::optional<TMicros> lastPress_;
};

}  // namespace kiri
