/*
 * The setters for bounds, visibility and enabled state return early when nothing changes, then
 * tell the owning form which area needs a new frame. The form also holds the registration, the
 * z-order and the active control, so this code forwards to it for those. The four single-edge
 * setters all go through setBounds, which keeps clamping and repainting in one place.
 */
#include "platform/control.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/form.h"

namespace kiri {

TControl::TControl(TForm& owner, std::string name) : TMouseTarget(std::move(name)), form_(&owner) {
    form_->addControl(this);
}

TControl::~TControl() {
    form_->removeControl(this);
}

void TControl::setLeft(int left) {
    setBounds(left, top(), width(), height());
}
void TControl::setTop(int top) {
    setBounds(left(), top, width(), height());
}
void TControl::setWidth(int width) {
    setBounds(left(), top(), width, height());
}
void TControl::setHeight(int height) {
    setBounds(left(), top(), width(), height);
}

void TControl::setBounds(int left, int top, int width, int height) {
    // A negative size becomes 0, so the right and bottom edges never lie before the left and top
    // ones.
    width = std::max(width, 0);
    height = std::max(height, 0);
    const TRect bounds{left, top, left + width, top + height};
    if (bounds == bounds_) return;
    const bool sizeChanged =
        bounds.width() != bounds_.width() || bounds.height() != bounds_.height();
    invalidate();  // where it was
    bounds_ = bounds;
    // bounds_ already holds the new size here, so an override of resized() reads the new width and
    // height.
    if (sizeChanged) resized();
    invalidate();
}

void TControl::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // The flag is cleared before the application is told, so code running from this call already
    // sees the control as hidden.
    if (!visible) form_->application().controlGone(this);
    invalidate();
}

void TControl::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) form_->application().controlGone(this);
    invalidate();
}

void TControl::bringToFront() {
    form_->moveToFront(this);
}

bool TControl::focused() const {
    return form_->activeControl() == this && form_->active();
}

void TControl::setFocus() {
    if (!canFocus() || !visible_ || !enabled_) return;
    form_->setActiveControl(this);
    form_->setFocus();
}

void TControl::keyDown(TKey, TShiftState) {}
void TControl::keyUp(TKey, TShiftState) {}
void TControl::textInput(const std::string&) {}

void TControl::invalidate() {
    // A control paints only inside its bounds.
    form_->invalidate(bounds_);
}

}  // namespace kiri
