// The headless script language inside the browser build: a test (or a curious
// player at the console) hands the page a script and the game plays it on the
// virtual clock, exactly as `kirimiya --headless --script` would, with the same
// commands. It plays on an application of its own, so the game on the canvas is
// left as it was, and on a data folder of its own (links to the page's data files,
// an empty save folder), so a script's saves never touch the player's.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kiri {

class THeadlessDriver;
class TScriptRunner;

// Builds the game on a headless driver over the data folder `dataDir` and adds its
// words to the runner; what it returns lives until the script ends.
using TScriptGameStarter = std::function<std::shared_ptr<void>(
    THeadlessDriver& driver, TScriptRunner& runner, const std::string& dataDir)>;

// Lets kiri_run_script play the game that `startGame` builds on the data of the
// page's folder `dataDir`. Until it is called, scripts cannot start.
void offerScripts(const std::string& dataDir, TScriptGameStarter startGame);

}  // namespace kiri

extern "C" {

// Runs the script `text` (the lines of a script file) and returns one JSON object:
// {"status":N,"output":"...","errors":"..."}, where status is the exit status of a
// headless run (0 every line ran, 1 a line failed, 2 the run could not start) and
// output and errors what it wrote to standard output and standard error. The text
// stays valid until the next call. From JavaScript:
// Module.ccall('kiri_run_script', 'string', ['string'], [text]).
const char* kiri_run_script(const char* text);
}
