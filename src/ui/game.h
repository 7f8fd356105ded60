// TGame: the running program as a driver starts it: the main window, then the slot
// dialog, over the story tables and the sound services the driver hands in. The
// driver runs the loop until the main window closes.
#pragma once

#include <string>

#include "engine/scenario.h"
#include "platform/media_player.h"
#include "platform/sound.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"

namespace kiri {

class TGame {
public:
    TGame(TApplication& application, const TScenario& scenario, TMusicBackend& music,
          TSoundPlayer& sounds, const std::string& dataDir, const TStoredPictures& pictures = {});

    Tmainscreen mainscreen;
    TSaveD SaveD;
};

}  // namespace kiri
