/*
 * Keeps a window's state and turns changes to it into two counters that others can compare: a
 * settings version for what a driver applies, and a mark serial for what needs painting. A mark
 * covers either the whole window or one rectangle kept in a ring, and markedSince() joins the
 * rectangles that came after a given serial. Controls are plain pointers in one vector, and both
 * painting and hit testing take their z-order from it.
 */
#include "platform/form.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/control.h"
#include "platform/menu.h"
#include "platform/raster.h"

namespace kiri {

TForm::TForm(TApplication& application, std::string name)
    : TMouseTarget(std::move(name)), application_(&application) {
    application_->addForm(this);
}

TForm::~TForm() {
    application_->removeForm(this);
}

void TForm::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    changedSettings();
}

void TForm::setClientWidth(int width) {
    setClientSize(width, clientHeight_);
}
void TForm::setClientHeight(int height) {
    setClientSize(clientWidth_, height);
}

// The one place where the client size changes. Sizes are clamped before the comparison, so asking
// for -5 when the width is already 0 changes nothing and marks nothing.
void TForm::setClientSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == clientWidth_ && height == clientHeight_) return;
    clientWidth_ = width;
    clientHeight_ = height;
    changedSettings();
    invalidate();
}

void TForm::setColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    invalidate();
}

void TForm::setLeft(int left) {
    if (left == left_) return;
    left_ = left;
    changedSettings();
}

void TForm::setTop(int top) {
    if (top == top_) return;
    top_ = top;
    changedSettings();
}

void TForm::setPosition(TPosition position) {
    position_ = position;
    // The centre is worked out once from the present frame, menu bar included, and does not follow
    // later size changes. A frame 320 wide on a screen 1024 wide gets left = (1024 - 320) / 2 =
    // 352.
    if (position == TPosition::ScreenCenter) {
        const TScreen& screen = application_->screen;
        setLeft((screen.width - frameWidth()) / 2);
        setTop((screen.height - frameHeight()) / 2);
    }
    changedSettings();
}

void TForm::setBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    changedSettings();
}

void TForm::setBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    changedSettings();
}

void TForm::setFormStyle(TFormStyle style) {
    formStyle_ = style;
    changedSettings();
}

void TForm::setWindowState(TWindowState state) {
    windowState_ = state;
    changedSettings();
}

void TForm::setMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    // The tracker is closed while menu_ still points to the menu it opened from.
    if (application_->menuTracker().form() == this) application_->menuTracker().close();
    menu_ = menu;
    changedSettings();
    invalidate();
}

int TForm::menuBarHeight() const {
    return menu_ != nullptr && menu_->hasVisibleItems() ? kMenuBarHeight : 0;
}

void TForm::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!visible) {
        application_->hideForm(this);
    }
    changedSettings();
    invalidate();
}

void TForm::show() {
    setVisible(true);
    setFocus();
}

void TForm::close() {
    // Hide stands when there is no onClose or it leaves the action alone. Only None is told apart
    // below, so Free and Minimize hide the window too.
    TCloseAction action = TCloseAction::Hide;
    if (onClose) {
        application_->runHandler(TStepSource::Event, [&] { onClose(*this, action); });
    }
    if (action == TCloseAction::None) return;
    hide();
    if (application_->mainForm() == this) application_->terminate();
}

void TForm::setFocus() {
    application_->activate(this);
}

bool TForm::active() const {
    return application_->activeForm() == this;
}

void TForm::setActiveControl(TControl* control) {
    if (control == activeControl_) return;
    activeControl_ = control;
    invalidate();
}

std::vector<TControl*> TForm::paintOrder() const {
    std::vector<TControl*> order = controls_;
    // Windowed controls lie above all others, and each group keeps its own order: windowed A,
    // plain B, windowed C become B, A, C.
    std::stable_partition(order.begin(), order.end(),
                          [](const TControl* c) { return !c->windowed(); });
    return order;
}

TControl* TForm::controlAt(TPoint client) const {
    const std::vector<TControl*> order = paintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TControl* c = *it;
        if (c->visible() && c->enabled() && c->boundsRect().contains(client.x, client.y)) {
            return *it;
        }
    }
    return nullptr;
}

TControl* TForm::findControl(std::string_view name) const {
    for (TControl* control : controls_) {
        if (control->name() == name) return control;
    }
    return nullptr;
}

void TForm::invalidate() {
    wholeMarked_ = ++serial_;
}

void TForm::invalidate(const TRect& r) {
    marks_[++serial_ % marks_.size()] = r;
}

std::optional<TRect> TForm::markedSince(std::uint64_t serial) const {
    // The ring holds the last 64 rectangles. With serial_ at 70, a reader at 6 still finds marks 7
    // to 70, but one at 5 has lost mark 6. Starting at or after wholeMarked_ also keeps the loop
    // off slots that a whole mark skipped and left with an older rectangle.
    if (serial < wholeMarked_ || serial_ - serial > marks_.size()) return std::nullopt;
    TRect marked;
    for (std::uint64_t s = serial + 1; s <= serial_; ++s)
        marked = unite(marked, marks_[s % marks_.size()]);
    return marked;
}

void TForm::addControl(TControl* control) {
    controls_.push_back(control);
    invalidate();
}

void TForm::removeControl(TControl* control) {
    application_->controlGone(control);
    std::erase(controls_, control);
    invalidate();
}

// The back of the vector is the top, but only within the control's group: a control that is not
// windowed stays beneath the windowed ones. A control not in the list is ignored.
void TForm::moveToFront(TControl* control) {
    const auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    controls_.push_back(control);
    invalidate();
}

}  // namespace kiri
