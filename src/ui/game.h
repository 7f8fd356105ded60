// TGame: the running program as a driver starts it: the main window, then the slot
// dialog, over the story tables and the sound services the driver hands in, and
// full-screen mode over the driver's desktop. The driver runs the loop until the
// main window closes.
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

namespace kiri {

// The display and the shell that full-screen mode changes.
struct TDesktopServices {
    TDisplayService& display;
    TShellService& shell;
};

class TGame {
public:
    // Without a desktop the game gets one in memory: a 1024x768 display that also
    // offers 640x480, at 32 bits. `copy` says whose data folder `dataDir` is: an
    // installed copy keeps its saves in the player's own folder.
    TGame(TApplication& application, const TScenario& scenario, TMusicBackend& music,
          TSoundPlayer& sounds, const std::string& dataDir, const TStoredPictures& pictures = {},
          std::optional<TDesktopServices> desktop = std::nullopt, TCopy copy = TCopy::Working);

    Tmainscreen mainscreen;
    TSaveD SaveD;

private:
    TRecordingDesktop ownDesktop_;

public:
    TFullScreen fullScreen;
};

}  // namespace kiri
