// Geometry of the menu bar and its drop-downs, in frame coordinates, shared by the
// compositor (painting) and the menu tracker (hit testing) so the two never disagree.
#pragma once

#include <vector>

#include "platform/types.h"

namespace kiri {

class TForm;
class TMainMenu;
class TMenuItem;

struct TMenuSlot {
    TMenuItem* item = nullptr;
    TRect rect;
};

constexpr int kDropDownBorder = 3;
constexpr int kDropDownItemHeight = 18;
constexpr int kDropDownSeparatorHeight = 8;
// Room left of the text (the classic menus keep it for a check mark, which none of
// ours has) and right of it for the submenu arrow.
constexpr int kDropDownCheckColumn = 18;
constexpr int kDropDownArrowColumn = 18;
// Space on either side of a caption on the bar.
constexpr int kMenuBarItemPadding = 6;

// The visible top-level items, left to right. Items that do not fit are cut off at
// the window's edge (the bar never wraps).
std::vector<TMenuSlot> layoutMenuBar(const TMainMenu& menu, int frameWidth);

struct TDropDownLayout {
    const TMenuItem* parent = nullptr;
    TRect box;
    std::vector<TMenuSlot> slots;  // visible children, separators included
};

// The drop-downs of an open menu: one for each item of `path` that has a submenu,
// each placed beside the item that opened it and kept inside the frame.
std::vector<TDropDownLayout> layoutOpenMenus(const TForm& form,
                                             const std::vector<TMenuItem*>& path);

// The slot under a point, or null.
const TMenuSlot* slotAt(const std::vector<TMenuSlot>& slots, TPoint p);

}  // namespace kiri
