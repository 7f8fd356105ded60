/*
 * Builds the window first, then the dialog and full-screen mode that refer to it, and links them
 * back before the window shows and the settings are restored.
 */
#include "ui/game.h"

#include <iostream>

namespace kiri {

namespace {

TFullScreenWindow fullScreenParts(Tmainscreen& w) {
    return {w, w.MainMenu1, w.MainMenu2, w.B1, w.WindowW1, w.display.fullScreen};
}

}  // namespace

// Either service may be ownDesktop_, so it must stay declared before fullScreen, which is built
// from it.
TGame::TGame(TApplication& application, const TScenario& scenario, TMusicBackend& music,
             TSoundPlayer& sounds, const std::string& dataDir, const TStoredPictures& pictures,
             std::optional<TDesktopServices> desktop, TCopy copy, TSettingsStorage* settings)
    : mainscreen(application, scenario, music, sounds, dataDir, pictures),
      SaveD(application, mainscreen, copy),
      ownDesktop_({{1024, 768, 32}, {640, 480, 32}}),
      fullScreen(fullScreenParts(mainscreen), desktop ? desktop->display : ownDesktop_,
                 desktop ? desktop->shell : ownDesktop_) {
    mainscreen.SaveD = &SaveD;
    mainscreen.screenMode = &fullScreen;
    mainscreen.show();
    mainscreen.settings.restore(settings != nullptr ? *settings : ownSettings_, std::cerr);
}

}  // namespace kiri
