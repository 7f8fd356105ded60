// Hints: resting the pointer on a control whose hint is on shows its hint text in a
// small window after the hover delay. Before it shows, the application's hint-show
// handler may change the text, refuse the hint, or pick the window's colour.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/types.h"

namespace kiri {

class TControl;
class TForm;

// What the hint-show handler may look at and change.
struct THintInfo {
    TControl* control = nullptr;
    TPoint cursorPos;  // in the control's form's client coordinates
    TColor color;      // the hint window's background
};

using TShowHintEvent = std::function<void(std::string& hint, bool& canShow, THintInfo& info)>;

// The hint window as it shows: rect in the client coordinates of `form`.
struct THintWindow {
    TForm* form = nullptr;
    TRect rect;
    std::string text;
    TColor color;
};

// Timing and placement of hints; the application runs the handler and owns it.
class THintController {
public:
    static constexpr TMicros kHoverDelay = millis(500);
    static constexpr TMicros kHideDelay = millis(2500);

    // The pointer is over `control` (null: over no control with a hint) at a point in
    // its form's client coordinates.
    void pointerOver(TControl* control, TPoint clientPos, TMicros now);
    // A mouse press or an opening menu: the hint goes and does not come back until
    // the pointer rests on another control.
    void cancel();
    // The control went away or stopped showing.
    void forget(const TControl* control);

    std::optional<TMicros> nextDeadline() const;
    // The control whose hint is due at `now`, if any; the caller then calls show()
    // or refused().
    TControl* dueControl(TMicros now) const;
    TPoint pointerPos() const { return pos_; }
    void show(std::string text, TColor color, TMicros now);
    void refused() { showAt_.reset(); }
    // Hides a hint whose time is up.
    void expire(TMicros now);

    const std::optional<THintWindow>& window() const { return window_; }

private:
    void hideWindow();

    TControl* over_ = nullptr;
    TPoint pos_;
    std::optional<TMicros> showAt_;
    std::optional<TMicros> hideAt_;
    std::optional<THintWindow> window_;
};

// The hint window's font, and where a hint of this text goes for a pointer at
// `pointer`: below the pointer, kept inside the client area.
TRect layoutHint(const std::string& text, TPoint pointer, TSize client);

}  // namespace kiri
