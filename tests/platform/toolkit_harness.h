// A tiny driver for toolkit tests: a virtual clock, an application and a visible
// 640x480 main form, with helpers that run the loop and send input.
#pragma once

#include <string>

#include "headless/virtual_loop.h"
#include "platform/application.h"
#include "platform/form.h"

namespace kiri::test {

struct TToolkitHarness {
    TVirtualClock clock;
    TApplication app{clock};
    TForm form{app, "Main"};

    TToolkitHarness() {
        form.setClientSize(640, 480);
        form.show();
    }

    // Runs every deadline up to `ms` milliseconds from now, then stops there.
    void runFor(double ms) {
        runVirtualLoop(app, clock, clock.now() + static_cast<TMicros>(ms * 1000));
    }

    void send(TInputKind kind, int x, int y, TMouseButton button = TMouseButton::Left,
              TForm* target = nullptr) {
        TInputEvent e = mouseEvent(kind, target ? *target : form, x, y, button);
        e.time = clock.now();
        app.deliver(e);
    }
    // Client coordinates of `form`, turned into its frame coordinates.
    void press(int x, int y, TMouseButton b = TMouseButton::Left) {
        send(TInputKind::MouseDown, x, y + form.menuBarHeight(), b);
    }
    void release(int x, int y, TMouseButton b = TMouseButton::Left) {
        send(TInputKind::MouseUp, x, y + form.menuBarHeight(), b);
    }
    void move(int x, int y) { send(TInputKind::MouseMove, x, y + form.menuBarHeight()); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    void key(TKey k, TShiftState shift = 0) {
        TInputEvent down = keyEvent(TInputKind::KeyDown, form, k, shift);
        down.time = clock.now();
        app.deliver(down);
        TInputEvent up = keyEvent(TInputKind::KeyUp, form, k, shift);
        up.time = clock.now();
        app.deliver(up);
    }
    void type(const std::string& text) {
        TInputEvent e = textEvent(form, text);
        e.time = clock.now();
        app.deliver(e);
    }
};

}  // namespace kiri::test
