// TSettingsKeeper: the player's settings in the running game. It adds their items
// to the window's 設定 menu (volumes, text speed, skipping, auto mode, window
// scale), restores what the last run left after the window's creation, and keeps
// every change: the settings file whenever a setting changes, however it was
// changed (a menu of its own or of the window, a key, a script), and the read
// pages whenever the game waits for the player outside the story's pages.
//
// A player who never changes a setting plays the game as it always was: every
// default is the game's own behaviour.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reading.h"
#include "ui/settings.h"

namespace kiri {

class TApplication;
class TMenuItem;
class TSettingsStorage;
class TSoundSystem;
class TStoryEngine;

// What the settings change in the game.
struct TSettingsTargets {
    TApplication& app;  // its screen's window scale; the handlers run through it
    TSoundSystem& sound;
    TStoryEngine& engine;
    const int& phase;
    const int& fullScreen;  // 1 while the game fills the screen
    // Switches full screen on or off, as the window's menu does.
    std::function<void(bool on)> switchFullScreen;
};

class TSettingsKeeper {
public:
    static constexpr const char* kSettingsFile = "settings.ini";
    static constexpr const char* kReadPagesFile = "read-pages.dat";
    // The steps of the volume menus, and the window scales they offer.
    static constexpr int kVolumeSteps[] = {100, 75, 50, 25, 0};
    static constexpr int kMenuScales[] = {0, 1, 2, 3};

    // Adds the items to `menu`; `afterClick` runs after each of their handlers.
    TSettingsKeeper(TMenuItem& menu, TSettingsTargets targets, std::function<void()> afterClick);
    // The read pages not yet kept are kept now.
    ~TSettingsKeeper();
    TSettingsKeeper(const TSettingsKeeper&) = delete;
    TSettingsKeeper& operator=(const TSettingsKeeper&) = delete;

    // Reads the settings and the read pages from `storage` and applies them; from
    // then on every change is kept there. A file that cannot be read, or is not
    // the game's, leaves the defaults and says so in one line on `warnings`.
    void restore(TSettingsStorage& storage, std::ostream& warnings);

    // The settings as the game runs now.
    TSettings current() const;
    void apply(const TSettings& settings);

    // One setting by its file name and value, or the two of this run only: `skip`
    // and `auto` (on or off). The reason when it is not one the game knows.
    std::optional<std::string> set(std::string_view name, std::string_view value);
    // A setting's value as `set` takes it; nothing for an unknown name.
    std::optional<std::string> get(std::string_view name) const;

    // After every handler: the items follow the settings, and what changed is kept.
    void follow();
    // The window closes: what is not kept yet is kept now, and closing itself
    // (which leaves full screen) is not a change the player made.
    void close();

private:
    struct TChoice {
        TMenuItem* item;
        std::function<bool()> current;  // the item's choice is the one in force
    };
    void addChoice(TMenuItem& parent, std::string name, std::string caption,
                   std::function<void()> choose, std::function<bool()> current);
    void keepSettings();
    void keepReadPages();
    // One line on the warnings, once a run for each file.
    void warn(const std::string& line, bool& said);

    TSettingsTargets t_;
    std::function<void()> afterClick_;
    std::vector<TChoice> choices_;
    TSettingsStorage* storage_ = nullptr;
    std::ostream* warnings_ = nullptr;
    TSettings kept_;
    TReadPages keptPages_;
    bool closed_ = false;
    bool settingsWarned_ = false;
    bool pagesWarned_ = false;
};

}  // namespace kiri
