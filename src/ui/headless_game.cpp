/*
 * Wires the game together in member order, the story and the recording services before the game
 * that uses them, the script last, then hands its words over.
 */
#include "ui/headless_game.h"

#include "headless/headless_driver.h"

namespace kiri {

THeadlessGame::THeadlessGame(THeadlessDriver& driver, TScriptRunner& runner, TScenario scenario,
                             const std::string& dataDir, const TStoredPictures& pictures,
                             TCopy copy, TSettingsStorage* settings)
    : story(scenario),
      game(driver.app(), this->story, music, sounds, dataDir, pictures, std::nullopt, copy,
           settings),
      script(game.mainscreen, driver) {
    script.addTo(runner);
}

}  // namespace kiri
