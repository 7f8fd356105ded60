/*
 * Turns a menu and its path of open items into rectangles. layoutOpenMenus lays out the bar, finds
 * the first path entry among its slots, then finds each later entry among the slots of the
 * drop-down before it. Nothing is kept between calls, so a change to the items shows at the next
 * call. Slots hold plain pointers to the menu's items and must not outlive them.
 */
#include "platform/menu_layout.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/mnemonic.h"

namespace kiri {

namespace {

int captionWidth(const TMenuItem& item) {
    return textExtent(dialogFont(), parseMnemonic(item.caption()).text).cx;
}

// Places a box of `size` with its top-left at `at`, moved back inside the frame;
// when it would stick out on the right it goes to `leftAlternative` instead.
TRect placeInside(TPoint at, TSize size, int leftAlternative, const TForm& form) {
    int left = at.x;
    if (left + size.cx > form.frameWidth()) left = leftAlternative;
    // A box wider than the frame ends up at 0 and sticks out on the right, because the lower bound
    // is applied last.
    left = std::max(0, std::min(left, form.frameWidth() - size.cx));
    int top = at.y;
    if (top + size.cy > form.frameHeight()) top = std::max(0, form.frameHeight() - size.cy);
    return {left, top, left + size.cx, top + size.cy};
}

TDropDownLayout layoutDropDown(const TMenuItem& parent, TPoint at, int leftAlternative,
                               const TForm& form) {
    TDropDownLayout layout;
    layout.parent = &parent;
    int textWidth = 0;
    // Two items and a separator give 6 + 2 * 18 + 8 = 50.
    int height = 2 * kDropDownBorder;
    for (const auto& child : parent.items()) {
        if (!child->visible()) continue;
        if (child->isSeparator()) {
            height += kDropDownSeparatorHeight;
        } else {
            height += kDropDownItemHeight;
            textWidth = std::max(textWidth, captionWidth(*child));
        }
    }
    const int width = 2 * kDropDownBorder + kDropDownCheckColumn + textWidth + kDropDownArrowColumn;
    // Here `leftAlternative` is the right edge the moved box should have, so the width is taken
    // off to get its left.
    layout.box = placeInside(at, {width, height}, leftAlternative - width, form);

    int y = layout.box.top + kDropDownBorder;
    // This pass must skip the same children and use the same heights as the one above, or the
    // slots would not fill the box exactly.
    for (const auto& child : parent.items()) {
        if (!child->visible()) continue;
        const int h = child->isSeparator() ? kDropDownSeparatorHeight : kDropDownItemHeight;
        layout.slots.push_back(
            {child.get(),
             {layout.box.left + kDropDownBorder, y, layout.box.right - kDropDownBorder, y + h}});
        y += h;
    }
    return layout;
}

}  // namespace

std::vector<TMenuSlot> layoutMenuBar(const TMainMenu& menu, int frameWidth) {
    std::vector<TMenuSlot> slots;
    int x = 0;
    for (const auto& item : menu.items()) {
        if (!item->visible()) continue;
        // An item that starts inside the frame keeps its full width even if it runs past the edge.
        if (x >= frameWidth) break;
        const int width = captionWidth(*item) + 2 * kMenuBarItemPadding;
        slots.push_back({item.get(), {x, 1, x + width, kMenuBarHeight - 1}});
        x += width;
    }
    return slots;
}

std::vector<TDropDownLayout> layoutOpenMenus(const TForm& form,
                                             const std::vector<TMenuItem*>& path) {
    std::vector<TDropDownLayout> layouts;
    if (path.empty() || form.menu() == nullptr || form.menuBarHeight() == 0) return layouts;
    const std::vector<TMenuSlot> bar = layoutMenuBar(*form.menu(), form.frameWidth());
    const auto top = std::find_if(bar.begin(), bar.end(),
                                  [&](const TMenuSlot& s) { return s.item == path.front(); });
    if (top == bar.end() || !path.front()->hasSubmenu()) return layouts;
    layouts.push_back(
        layoutDropDown(*path.front(), {top->rect.left, kMenuBarHeight}, form.frameWidth(), form));
    // Stops at the first entry that is not shown or has no submenu, so layouts[i] belongs to
    // path[i]; the tracker uses that index as its level.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const TDropDownLayout& above = layouts.back();
        const auto opener = std::find_if(above.slots.begin(), above.slots.end(),
                                         [&](const TMenuSlot& s) { return s.item == path[i]; });
        if (opener == above.slots.end() || !path[i]->hasSubmenu()) break;
        // Going up by the border puts the first child level with its opener, and the boxes overlap
        // by 3 pixels on either side. `above` points into `layouts`, so it is read before
        // push_back can move the elements.
        layouts.push_back(layoutDropDown(
            *path[i], {above.box.right - kDropDownBorder, opener->rect.top - kDropDownBorder},
            above.box.left + kDropDownBorder, form));
    }
    return layouts;
}

// The result points into `slots`, so the vector must stay alive and unchanged while it is used.
const TMenuSlot* slotAt(const std::vector<TMenuSlot>& slots, TPoint p) {
    for (const TMenuSlot& slot : slots) {
        if (slot.rect.contains(p.x, p.y)) return &slot;
    }
    return nullptr;
}

}  // namespace kiri
