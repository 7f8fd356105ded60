#include "ui/game.h"

namespace kiri {

TGame::TGame(TApplication& application, const TScenario& scenario, TMusicBackend& music,
             TSoundPlayer& sounds, const std::string& dataDir, const TStoredPictures& pictures)
    : mainscreen(application, scenario, music, sounds, dataDir, pictures), SaveD(application) {
    mainscreen.show();
}

}  // namespace kiri
