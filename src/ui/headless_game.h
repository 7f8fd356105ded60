// THeadlessGame: the game as a headless run plays it: the program over music and
// sound services that only record, and the game's words added to the script
// runner. The game binary's --headless mode starts one; a test can start one on
// its own driver and runner and play script lines against the shipped game.
#pragma once

#include <string>

#include "engine/scenario.h"
#include "platform/media_player.h"
#include "platform/sound.h"
#include "ui/game.h"
#include "ui/game_script.h"

namespace kiri {

class THeadlessDriver;
class TScriptRunner;

class THeadlessGame {
public:
    // Builds the windows on the driver's application and adds the game's words to
    // the runner, which must not outlive the game. The settings are kept in
    // `settings` (see TGame).
    THeadlessGame(THeadlessDriver& driver, TScriptRunner& runner, TScenario scenario,
                  const std::string& dataDir, const TStoredPictures& pictures = {},
                  TCopy copy = TCopy::Working, TSettingsStorage* settings = nullptr);

    const TScenario story;
    TFakeMusicBackend music;
    TRecordingSoundPlayer sounds;
    TGame game;
    TGameScript script;
};

}  // namespace kiri
