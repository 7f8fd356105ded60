/*
 * Keeps the open menu as two parallel stacks, path_ and highlight_, and changes them on mouse and
 * key input. Both have the same length at all times: empty while form_ is null, at least one entry
 * while a menu is open. Mouse handlers lay the menu out afresh from path_ and hit-test the result;
 * keys act on the level that activeLevel picks. Choosing an item closes the menu first and hands
 * the item back in TResult, leaving the caller to run it.
 */
#include "platform/menu_tracker.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/menu_layout.h"

namespace kiri {

namespace {

// Items the highlight can rest on: visible, not separators. Disabled items can be
// highlighted but not chosen, as on the classic desktop.
std::vector<TMenuItem*> highlightable(const TMenuItem& parent) {
    std::vector<TMenuItem*> out;
    for (const auto& child : parent.items()) {
        if (child->visible() && !child->isSeparator()) out.push_back(child.get());
    }
    return out;
}

// Relies on digit and letter key codes being equal to their upper-case ASCII characters, the form
// in which parseMnemonic gives its key. Other keys give 0.
char32_t keyAsMnemonic(TKey key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
    return 0;
}

}  // namespace

TMenuItem* TMenuTracker::highlighted(std::size_t level) const {
    return level < highlight_.size() ? highlight_[level] : nullptr;
}

// A top-level item without a submenu is in path_ but shows no drop-down, hence 0. Later entries
// are pushed only if they have a submenu, so otherwise the length of the path is the count.
std::size_t TMenuTracker::levels() const {
    if (path_.empty() || !path_.front()->hasSubmenu()) return 0;
    return path_.size();
}

void TMenuTracker::changed() {
    if (form_ != nullptr) form_->invalidate();
}

void TMenuTracker::open(TForm& form, TMenuItem& top, bool highlightFirst) {
    // A menu open on another form is closed first so that form is invalidated too; below, form_ is
    // simply overwritten.
    if (form_ != nullptr && form_ != &form) close();
    form_ = &form;
    path_.assign(1, &top);
    highlight_.assign(1, nullptr);
    if (highlightFirst) {
        const auto items = highlightable(top);
        if (!items.empty()) highlight_[0] = items.front();
    }
    changed();
}

void TMenuTracker::close() {
    if (form_ == nullptr) return;
    // Must come before form_ is cleared, since changed() does nothing without a form.
    changed();
    form_ = nullptr;
    path_.clear();
    highlight_.clear();
}

// `level` must be an existing index of path_. With path [A, B] and B highlighted in A's drop-down,
// highlighting a plain item C at level 0 leaves path [A] and highlight [C].
void TMenuTracker::setHighlight(std::size_t level, TMenuItem* item) {
    // Highlighting an item at a level closes whatever was open below it.
    if (path_.size() > level + 1) {
        path_.resize(level + 1);
        highlight_.resize(level + 1);
    }
    highlight_[level] = item;
    // A submenu opened this way starts with no highlight, so the keys stay on the drop-down that
    // holds `item`. A disabled item is highlighted but its submenu stays shut.
    if (item != nullptr && item->enabled() && item->hasSubmenu()) {
        path_.push_back(item);
        highlight_.push_back(nullptr);
    }
    changed();
}

// Unlike setHighlight, this lights the first item of the new drop-down, which makes it the active
// level for the next key. If it has nothing to highlight, the keys stay at `level`.
void TMenuTracker::openSubmenu(std::size_t level, TMenuItem& item) {
    path_.resize(level + 1);
    highlight_.resize(level + 1);
    highlight_[level] = &item;
    path_.push_back(&item);
    const auto items = highlightable(item);
    highlight_.push_back(items.empty() ? nullptr : items.front());
    changed();
}

// Needs levels() to be above 0, as the fallback would wrap around otherwise; keyDown deals with
// that case before calling. With highlights [B, null], as after hovering over B, the result is 0.
std::size_t TMenuTracker::activeLevel() const {
    for (std::size_t level = levels(); level-- > 0;) {
        if (highlight_[level] != nullptr) return level;
    }
    return levels() - 1;
}

// Items that cannot be chosen still consume the input and leave the menu open.
TMenuTracker::TResult TMenuTracker::activate(std::size_t level, TMenuItem& item) {
    if (item.hasSubmenu()) {
        if (item.enabled()) openSubmenu(level, item);
        return {true, nullptr};
    }
    if (!item.selectable()) return {true, nullptr};
    close();
    return {true, &item};
}

TMenuTracker::TResult TMenuTracker::mouseDown(TForm& form, TPoint p) {
    const bool onBar = form.menu() != nullptr && p.y >= 0 && p.y < form.menuBarHeight();
    if (form_ == nullptr) {
        // Only a press on the bar is taken while no menu is open; other presses are left to the
        // caller.
        if (!onBar) return {};
        const auto bar = layoutMenuBar(*form.menu(), form.frameWidth());
        if (const TMenuSlot* slot = slotAt(bar, p); slot != nullptr && slot->item->enabled()) {
            open(form, *slot->item, false);
        }
        return {true, nullptr};
    }
    // A press in another form only closes the menu and is consumed, so it does not also act on
    // that form.
    if (&form != form_) {
        close();
        return {true, nullptr};
    }
    const auto dropDowns = layoutOpenMenus(form, path_);
    for (const TDropDownLayout& layout : dropDowns) {
        // A press in a drop-down only moves the highlight; the choice is made on release. The
        // order of this loop does not matter, as mouseMove finds the topmost box itself.
        if (layout.box.contains(p.x, p.y)) return mouseMove(form, p);
    }
    if (onBar) {
        const auto bar = layoutMenuBar(*form.menu(), form.frameWidth());
        if (const TMenuSlot* slot = slotAt(bar, p); slot != nullptr) {
            // Pressing the open top-level item again closes it. A disabled item on the bar leaves
            // the open menu as it is.
            if (slot->item == path_.front()) {
                close();
            } else if (slot->item->enabled()) {
                open(form, *slot->item, false);
            }
            return {true, nullptr};
        }
    }
    // Reached for points outside the drop-downs and the bar's items, including the empty stretch
    // of the bar.
    close();
    return {true, nullptr};
}

TMenuTracker::TResult TMenuTracker::mouseMove(TForm& form, TPoint p) {
    if (form_ == nullptr) return {};
    if (&form != form_) return {true, nullptr};
    const auto dropDowns = layoutOpenMenus(form, path_);
    // Later drop-downs lie over earlier ones, so they are hit first.
    for (std::size_t level = dropDowns.size(); level-- > 0;) {
        if (!dropDowns[level].box.contains(p.x, p.y)) continue;
        const TMenuSlot* slot = slotAt(dropDowns[level].slots, p);
        // An item that is already highlighted is not set again: setHighlight would reopen its
        // submenu and lose the highlight inside it on each small movement.
        TMenuItem* item = slot != nullptr && !slot->item->isSeparator() ? slot->item : nullptr;
        // Over a separator or a gap the highlight stays where it was.
        if (item != nullptr && item != highlighted(level)) setHighlight(level, item);
        return {true, nullptr};
    }
    // With a menu open, moving along the bar switches to the enabled item under the pointer
    // without a click.
    if (form.menu() != nullptr && p.y >= 0 && p.y < form.menuBarHeight()) {
        const auto bar = layoutMenuBar(*form.menu(), form.frameWidth());
        if (const TMenuSlot* slot = slotAt(bar, p);
            slot != nullptr && slot->item != path_.front() && slot->item->enabled()) {
            open(form, *slot->item, false);
        }
    }
    return {true, nullptr};
}

TMenuTracker::TResult TMenuTracker::mouseUp(TForm& form, TPoint p) {
    if (form_ == nullptr) return {};
    if (&form != form_) return {true, nullptr};
    const auto dropDowns = layoutOpenMenus(form, path_);
    for (std::size_t level = dropDowns.size(); level-- > 0;) {
        if (!dropDowns[level].box.contains(p.x, p.y)) continue;
        const TMenuSlot* slot = slotAt(dropDowns[level].slots, p);
        // Releasing over a separator, a disabled item or one with a submenu falls through to the
        // return below and keeps the menu open.
        if (slot != nullptr && !slot->item->hasSubmenu() && slot->item->selectable()) {
            TMenuItem* chosen = slot->item;
            close();
            return {true, chosen};
        }
        return {true, nullptr};
    }
    if (form.menu() != nullptr && p.y >= 0 && p.y < form.menuBarHeight()) {
        const auto bar = layoutMenuBar(*form.menu(), form.frameWidth());
        const TMenuSlot* slot = slotAt(bar, p);
        // A top-level item without a submenu works like a button: mouseDown opens it, and
        // releasing over the same item chooses it.
        if (slot != nullptr && slot->item == path_.front() && !slot->item->hasSubmenu() &&
            slot->item->selectable()) {
            TMenuItem* chosen = slot->item;
            close();
            return {true, chosen};
        }
    }
    return {true, nullptr};
}

void TMenuTracker::moveHighlight(std::size_t level, int step) {
    const auto items = highlightable(*path_[level]);
    if (items.empty()) return;
    const auto at = std::find(items.begin(), items.end(), highlighted(level));
    const int n = static_cast<int>(items.size());
    int index;
    // With no highlight yet, Down starts at the first item and Up at the last.
    if (at == items.end()) {
        index = step > 0 ? 0 : n - 1;
    } else {
        // Adding n keeps the sum from going negative: with 4 items, Up from index 0 gives (0 - 1 +
        // 4) % 4 = 3.
        index = (static_cast<int>(at - items.begin()) + step + n) % n;
    }
    // Moving the highlight closes what hung below it and opens nothing: Right or
    // Enter opens a submenu.
    path_.resize(level + 1);
    highlight_.resize(level + 1);
    highlight_[level] = items[static_cast<std::size_t>(index)];
    changed();
}

// Wraps around the visible, enabled top-level items and opens the new one with its first item lit.
// If the open item is no longer among them, nothing happens.
void TMenuTracker::switchTop(int step) {
    std::vector<TMenuItem*> tops;
    for (const auto& item : form_->menu()->items()) {
        if (item->visible() && item->enabled()) tops.push_back(item.get());
    }
    const auto at = std::find(tops.begin(), tops.end(), path_.front());
    if (tops.empty() || at == tops.end()) return;
    const int n = static_cast<int>(tops.size());
    const int index = (static_cast<int>(at - tops.begin()) + step + n) % n;
    open(*form_, *tops[static_cast<std::size_t>(index)], true);
}

TMenuTracker::TResult TMenuTracker::keyDown(TKey key, TShiftState shift) {
    if (form_ == nullptr) return {};
    if (levels() == 0) {
        // A top-level item without a submenu is open: it can only be chosen or left.
        if (key == vkReturn || key == vkSpace) return activate(0, *path_.front());
        if (key == vkEscape) close();
        if (key == vkLeft || key == vkRight) switchTop(key == vkRight ? 1 : -1);
        return {true, nullptr};
    }
    // levels() is at least 1 from here on, as activeLevel requires.
    const std::size_t level = activeLevel();
    TMenuItem* current = highlighted(level);

    switch (key) {
        case vkEscape:
            // Closes the deepest drop-down even if the keys were acting on one above it; the
            // highlight on its opener stays.
            if (path_.size() > 1) {
                path_.pop_back();
                highlight_.pop_back();
                changed();
            } else {
                close();
            }
            return {true, nullptr};
        case vkUp:
        case vkDown:
            moveHighlight(level, key == vkDown ? 1 : -1);
            return {true, nullptr};
        case vkRight:
            // If hovering has already opened this submenu, Right opens it again with the first
            // item lit, moving the keys into it.
            if (current != nullptr && current->hasSubmenu() && current->enabled()) {
                openSubmenu(level, *current);
            } else {
                switchTop(1);
            }
            return {true, nullptr};
        case vkLeft:
            if (level > 0) {
                // Drops this drop-down and those below it, so the item that opened it, still
                // highlighted one level up, becomes current.
                path_.resize(level);
                highlight_.resize(level);
                changed();
            } else {
                switchTop(-1);
            }
            return {true, nullptr};
        case vkReturn:
        case vkSpace:
            if (current != nullptr) return activate(level, *current);
            return {true, nullptr};
        default:
            break;
    }

    const char32_t wanted = keyAsMnemonic(key);
    if (wanted == 0) return {true, nullptr};
    // The first match in menu order wins when two items share a mnemonic.
    for (TMenuItem* item : highlightable(*path_[level])) {
        if (item->mnemonic() != wanted) continue;
        if (!item->enabled()) {
            // A disabled match is highlighted but not activated, and submenus below this level
            // close.
            path_.resize(level + 1);
            highlight_.resize(level + 1);
            highlight_[level] = item;
            changed();
            return {true, nullptr};
        }
        return activate(level, *item);
    }
    // Reached only when no item of the active drop-down has the key, so those items come before
    // the bar's.
    if ((shift & ssAlt) != 0) return openByMnemonic(*form_, wanted);
    return {true, nullptr};
}

TMenuTracker::TResult TMenuTracker::openByMnemonic(TForm& form, char32_t key) {
    // A key of 0 stands for no mnemonic, so it must not be matched against items.
    if (form.menu() == nullptr || form.menuBarHeight() == 0 || key == 0) return {};
    for (const auto& item : form.menu()->items()) {
        if (!item->visible() || !item->enabled() || item->mnemonic() != key) continue;
        open(form, *item, true);
        // The item is opened before it is chosen so that activate's close() has a form to
        // invalidate; without one it returns at once.
        if (!item->hasSubmenu()) return activate(0, *item);
        return {true, nullptr};
    }
    return {};
}

}  // namespace kiri
