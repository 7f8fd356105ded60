// TMenuTracker: the state of an open menu (which top-level item is open, which
// submenus hang from it, which item is highlighted at each level) and how mouse and
// keys move it. Only one menu is open at a time in the whole application.
#pragma once

#include <vector>

#include "platform/input_event.h"
#include "platform/types.h"

namespace kiri {

class TForm;
class TMenuItem;

class TMenuTracker {
public:
    struct TResult {
        bool consumed = false;
        TMenuItem* chosen = nullptr;  // run its OnClick; the menu is already closed
    };

    bool active() const { return form_ != nullptr; }
    TForm* form() const { return form_; }
    // path()[0] is the open top-level item; each later entry a submenu opened from
    // the drop-down before it.
    const std::vector<TMenuItem*>& path() const { return path_; }
    // The highlighted item of drop-down `level` (0 is the one under the bar), or null.
    TMenuItem* highlighted(std::size_t level) const;

    void open(TForm& form, TMenuItem& top, bool highlightFirst);
    void close();

    // Mouse positions are in the frame coordinates of `form`.
    TResult mouseDown(TForm& form, TPoint p);
    TResult mouseMove(TForm& form, TPoint p);
    TResult mouseUp(TForm& form, TPoint p);
    // Keys while the menu is open; everything is consumed.
    TResult keyDown(TKey key, TShiftState shift);
    // Alt+key with the menu closed: opens the top-level item with that mnemonic
    // (or chooses it when it has no submenu).
    TResult openByMnemonic(TForm& form, char32_t key);

private:
    // Number of drop-downs showing.
    std::size_t levels() const;
    void changed();
    void setHighlight(std::size_t level, TMenuItem* item);
    // The drop-down the keys act on: the deepest one with a highlight.
    std::size_t activeLevel() const;
    // Highlights `item` at `level` and opens its submenu with the first item lit.
    void openSubmenu(std::size_t level, TMenuItem& item);
    void moveHighlight(std::size_t level, int step);
    void switchTop(int step);
    // Enter on an item: opens its submenu, or chooses it when it can be chosen.
    TResult activate(std::size_t level, TMenuItem& item);

    TForm* form_ = nullptr;
    std::vector<TMenuItem*> path_;
    std::vector<TMenuItem*> highlight_;
};

}  // namespace kiri
