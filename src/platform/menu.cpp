/*
 * Keeps the tree of menu items and answers questions about it. Each item points to its menu and to
 * its parent, and the lists of children own the items below. Changes to an item's caption or
 * state, and added items, go to the menu's changed(), which a form can compare to know when to
 * redraw.
 */
#include "platform/menu.h"

#include <algorithm>

#include "platform/mnemonic.h"

namespace kiri {

namespace {

// An item is tested before its children, and its whole subtree before the next sibling, so of two
// items with the same name the first in that order is found.
TMenuItem* findIn(const std::vector<std::unique_ptr<TMenuItem>>& items, std::string_view name) {
    for (const auto& item : items) {
        if (item->name() == name) return item.get();
        if (TMenuItem* found = findIn(item->items(), name)) return found;
    }
    return nullptr;
}

}  // namespace

TMenuItem::TMenuItem(TMainMenu& menu, TMenuItem* parent, std::string name, std::string caption)
    : TComponent(std::move(name)), menu_(&menu), parent_(parent), caption_(std::move(caption)) {}

void TMenuItem::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    menu_->changed();
}

void TMenuItem::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    menu_->changed();
}

void TMenuItem::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    menu_->changed();
}

char32_t TMenuItem::mnemonic() const {
    return parseMnemonic(caption_).key;
}

// The vector holds pointers, so growing it moves those and not the items; references returned
// earlier stay valid.
TMenuItem& TMenuItem::add(std::string name, std::string caption, TNotifyEvent onClick) {
    children_.push_back(
        std::make_unique<TMenuItem>(*menu_, this, std::move(name), std::move(caption)));
    children_.back()->onClick = std::move(onClick);
    menu_->changed();
    return *children_.back();
}

// Hidden children do not count, but disabled ones do: an item whose children are all hidden acts
// as one without a submenu.
bool TMenuItem::hasSubmenu() const {
    return std::any_of(children_.begin(), children_.end(),
                       [](const auto& child) { return child->visible(); });
}

// Climbs from the item to the top level, where parent_ is null. An enabled item under a disabled
// parent is therefore not selectable.
bool TMenuItem::selectable() const {
    if (isSeparator()) return false;
    for (const TMenuItem* item = this; item != nullptr; item = item->parent_) {
        if (!item->visible_ || !item->enabled_) return false;
    }
    return true;
}

TMainMenu::TMainMenu(std::string name) : TComponent(std::move(name)) {}

TMenuItem& TMainMenu::add(std::string name, std::string caption, TNotifyEvent onClick) {
    items_.push_back(
        std::make_unique<TMenuItem>(*this, nullptr, std::move(name), std::move(caption)));
    items_.back()->onClick = std::move(onClick);
    changed();
    return *items_.back();
}

bool TMainMenu::hasVisibleItems() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const auto& item) { return item->visible(); });
}

TMenuItem* TMainMenu::findItem(std::string_view name) const {
    return findIn(items_, name);
}

}  // namespace kiri
