// The player's settings that last from one run to the next, and the text of the
// file that keeps them:
//
//     # 霧宮館の謎: the player's settings, kept by the game between runs.
//     [kirimiya]
//     version=1
//     music=on
//     ...
//
// Lines are `name=value`; blank lines and lines starting with # or ; say nothing.
// A setting the file leaves out keeps its default. The scripts' `setting` word
// takes the same names and values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reading.h"

namespace kiri {

struct TSettings {
    bool music = true;    // "BGM ON"
    bool effects = true;  // transitions animated ("ｴﾌｪｸﾄ ON")
    bool fullScreen = false;
    int windowScale = 0;  // screen pixels per game pixel in a window; 0: the desktop's
    int musicVolume = 100;
    int soundVolume = 100;
    TTextSpeed textSpeed = TTextSpeed::Normal;
    bool operator==(const TSettings&) const = default;
};

// The largest window scale a setting may ask for.
constexpr int kMaxWindowScale = 4;
// A settings file longer than this is not one the game wrote.
constexpr std::size_t kMaxSettingsBytes = 16 * 1024;

// Sets one setting from its text ("on", "50", "fast", "auto"); the reason when
// the name or the value is not one the game knows, and then nothing changes.
std::optional<std::string> setSetting(TSettings& settings, std::string_view name,
                                      std::string_view value);
// A setting's value as the file writes it; nothing for an unknown name.
std::optional<std::string> settingText(const TSettings& settings, std::string_view name);

// The settings a file holds, or what is wrong with it: then `settings` are the
// defaults, whatever the file got right.
struct TSettingsRead {
    TSettings settings;
    std::optional<std::string> problem;
};
TSettingsRead readSettings(std::string_view text);
std::string settingsText(const TSettings& settings);

}  // namespace kiri
