// The program's windows as a start creates them, built the same way by both drivers
// over the services each hands in: real devices in the windowed program, stand-ins
// in the headless one.
#pragma once

#include <string>

#include "platform/display_service.h"
#include "platform/form.h"
#include "platform/media_player.h"
#include "platform/sound.h"

namespace kiri {

class TApplication;

struct TPlatformServices {
    TMusicBackend& music;
    TSoundPlayer& sounds;
    TDisplayService& display;
    TShellService& shell;
    // The folder of the game's data files.
    std::string dataDir;
};

class TProgramWindows {
public:
    // Creates the windows and shows the main one.
    TProgramWindows(TApplication& application, const TPlatformServices& services);
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;

    TForm& mainForm() { return mainscreen_; }

private:
    TForm mainscreen_;
};

}  // namespace kiri
