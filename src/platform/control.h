// TControl: a control on a form, with its place in the form's z-order, its events
// and the way it paints itself into a frame.
//
// Controls are registered with their form when constructed and leave it when
// destroyed; the game keeps them as members of its form class. Every change that
// shows on screen marks the form for a new frame.
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/component.h"
#include "platform/cursor.h"

namespace kiri {

class TForm;

// Where and how a control paints: `target` is the frame, `clip` the part of it the
// control may touch, `at` the frame pixel of the control's top-left. `scratch` is a
// work bitmap for clipped text.
struct TPaintContext {
    TBitmap& target;
    TRect clip;
    TPoint at;
    TBitmap& scratch;
};

class TControl : public TMouseTarget {
public:
    TControl(TForm& owner, std::string name);
    ~TControl() override;

    TForm& form() const { return *form_; }

    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);
    // In the form's client coordinates.
    TRect boundsRect() const { return bounds_; }
    TRect clientBounds() const override { return bounds_; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // A disabled control gets no mouse or keyboard input; the mouse reaches
    // whatever lies under it.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Shown while the pointer is over the control (unless the screen's cursor
    // overrides it).
    TCursor cursor = crDefault;
    // The hint text, shown after the hover delay when showHint is on.
    std::string hint;
    bool showHint = false;

    // Z-order within the form: later controls paint over earlier ones and are hit
    // first. Windowed controls (edit boxes) always lie above the others.
    void bringToFront();

    // Edit boxes take the keyboard focus; pictures and labels do not.
    virtual bool windowed() const { return false; }
    virtual bool canFocus() const { return false; }
    bool focused() const;
    // Gives the keyboard focus to this control and activates its form.
    void setFocus();

    // Keyboard input for the focused control. `keyDown` and `keyUp` get the virtual
    // key, `textInput` the typed text as UTF-8.
    virtual void keyDown(TKey key, TShiftState shift);
    virtual void keyUp(TKey key, TShiftState shift);
    virtual void textInput(const std::string& utf8);

    virtual void paint(TPaintContext& ctx) const = 0;

    // Asks for a new frame of the form where the control lies.
    void invalidate();

protected:
    // After the size changed.
    virtual void resized() {}

private:
    TForm* form_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
};

}  // namespace kiri
