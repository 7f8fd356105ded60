// TGame: the running program as a driver starts it: the main window, then the slot
// dialog, over the story tables and the sound services the driver hands in, and
// full-screen mode over the driver's desktop; then the player's settings from the
// last run. The driver runs the loop until the main window closes.
#pragma once

#include <optional>
#include <string>

#include "display/full_screen.h"
#include "engine/scenario.h"
#include "platform/display_service.h"
#include "platform/media_player.h"
#include "platform/sound.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"
#include "ui/settings_storage.h"

namespace kiri {

// The display and the shell that full-screen mode changes.
struct TDesktopServices {
    TDisplayService& display;
    TShellService& shell;
};

class TGame {
    // Declared first: the window keeps its last changes here as it goes.
    TMemorySettings ownSettings_;

public:
    // Without a desktop the game gets one in memory: a 1024x768 display that also
    // offers 640x480, at 32 bits. `copy` says whose data folder `dataDir` is: an
    // installed copy keeps its saves in the player's own folder. The player's
    // settings and read pages are read from `settings` and kept there; without it
    // they last for this game only. A settings file that cannot be used says so in
    // one line on standard error.
    TGame(TApplication& application, const TScenario& scenario, TMusicBackend& music,
          TSoundPlayer& sounds, const std::string& dataDir, const TStoredPictures& pictures = {},
          std::optional<TDesktopServices> desktop = std::nullopt, TCopy copy = TCopy::Working,
          TSettingsStorage* settings = nullptr);

    Tmainscreen mainscreen;
    TSaveD SaveD;

private:
    TRecordingDesktop ownDesktop_;

public:
    TFullScreen fullScreen;
};

}  // namespace kiri
