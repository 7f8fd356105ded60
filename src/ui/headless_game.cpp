#include "ui/headless_game.h"

#include "headless/headless_driver.h"

namespace kiri {

THeadlessGame::THeadlessGame(THeadlessDriver& driver, TScriptRunner& runner, TScenario scenario,
                             const std::string& dataDir, const TStoredPictures& pictures)
    : story(scenario),
      game(driver.app(), this->story, music, sounds, dataDir, pictures),
      script(game.mainscreen, driver) {
    script.addTo(runner);
}

}  // namespace kiri
