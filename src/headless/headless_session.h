// A whole headless run as the game binary starts it with --headless: the
// application on a virtual clock, the main window, and a script driving it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace kiri {

class THeadlessDriver;
class TScriptRunner;

struct THeadlessOptions {
    // A script file, or "-" to read commands from standard input as they arrive.
    std::string script;
    // The folder of the game's data files.
    std::string dataDir;
    // Builds the game's windows on the driver's application and adds the game's
    // words to the runner; what it returns lives until the run ends. Without it,
    // scripts run against an empty window of the game's size and caption.
    std::function<std::shared_ptr<void>(THeadlessDriver& driver, TScriptRunner& runner)> startGame =
        {};
};

// Runs the script; returns the exit status: 0 when every line ran, 1 when a line
// failed (named on `err`), 2 when the run could not start.
int runHeadless(const THeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace kiri
