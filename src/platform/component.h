// TComponent: anything the game names and wires handlers to (forms, controls, menu
// items, timers). A handler receives its sender as a component, so one handler can
// serve controls of different kinds, and casts when it needs more.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/input_event.h"
#include "platform/types.h"

namespace kiri {

class TComponent {
public:
    explicit TComponent(std::string name) : name_(std::move(name)) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& name() const { return name_; }

    // Free for the game's own use (the inventory icons keep their item number here).
    int tag = 0;

private:
    std::string name_;
};

using TNotifyEvent = std::function<void(TComponent& sender)>;
using TMouseEvent =
    std::function<void(TComponent& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent& sender, TShiftState shift, int x, int y)>;
// The wheel turned by `notches`: positive away from the player (up), negative toward.
using TMouseWheelEvent =
    std::function<void(TComponent& sender, int notches, TShiftState shift, int x, int y)>;
// Key handlers get the key by reference: setting it to 0 stops the control's own
// handling of that key.
using TKeyEvent = std::function<void(TComponent& sender, TKey& key, TShiftState shift)>;
// The typed character by reference: setting it to 0 swallows it.
using TKeyPressEvent = std::function<void(TComponent& sender, char32_t& key)>;

// What forms and controls share: the mouse events, with x and y relative to the
// receiver's own top-left.
class TMouseTarget : public TComponent {
public:
    using TComponent::TComponent;

    TNotifyEvent onClick;
    TNotifyEvent onDblClick;
    TMouseEvent onMouseDown;
    TMouseMoveEvent onMouseMove;
    TMouseEvent onMouseUp;
    // A control without its own wheel handler passes the wheel on to its form's.
    TMouseWheelEvent onMouseWheel;

    // Where the receiver's (0, 0) lies in its form's client area, and its size.
    virtual TRect clientBounds() const = 0;
};

}  // namespace kiri
