// TMainMenu and TMenuItem: a window's menu bar as the game builds it. Items have a
// name (how scripts and the game find them), a caption ("-" makes a separator),
// enabled and visible states, children (a submenu) and a click handler.
//
// Every change bumps the menu's version, so a form showing the menu gets a new frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace kiri {

class TMainMenu;

class TMenuItem : public TComponent {
public:
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    bool isSeparator() const { return caption_ == "-"; }
    // The upper-case mnemonic of the caption, or 0.
    char32_t mnemonic() const;

    TNotifyEvent onClick;

    // Adds a child (making this item a submenu) and returns it; items stay where they
    // are in memory for the menu's lifetime.
    TMenuItem& add(std::string name, std::string caption, TNotifyEvent onClick = {});
    const std::vector<std::unique_ptr<TMenuItem>>& items() const { return children_; }
    bool hasSubmenu() const;
    TMenuItem* parent() const { return parent_; }
    TMainMenu& menu() const { return *menu_; }

    // Whether the player can choose it: it, and every item above it, visible and
    // enabled, and not a separator.
    bool selectable() const;

    // Builds items; use TMainMenu::add or TMenuItem::add.
    TMenuItem(TMainMenu& menu, TMenuItem* parent, std::string name, std::string caption);

private:
    TMainMenu* menu_;
    TMenuItem* parent_;
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    std::vector<std::unique_ptr<TMenuItem>> children_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(std::string name = {});

    TMenuItem& add(std::string name, std::string caption, TNotifyEvent onClick = {});
    // The top-level items, left to right on the bar.
    const std::vector<std::unique_ptr<TMenuItem>>& items() const { return items_; }
    // True when the bar would show at least one item.
    bool hasVisibleItems() const;
    // Depth-first search by name, or null.
    TMenuItem* findItem(std::string_view name) const;

    std::uint64_t version() const { return version_; }
    void changed() { ++version_; }

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::uint64_t version_ = 0;
};

}  // namespace kiri
