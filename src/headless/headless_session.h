// A whole headless run as the game binary starts it with --headless: the
// application on a virtual clock, the main window, and a script driving it.
#pragma once

#include <iosfwd>
#include <string>

namespace kiri {

struct THeadlessOptions {
    // A script file, or "-" to read commands from standard input as they arrive.
    std::string script;
    // The folder of the game's data files.
    std::string dataDir;
};

// Runs the script; returns the exit status: 0 when every line ran, 1 when a line
// failed (named on `err`), 2 when the run could not start.
int runHeadless(const THeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace kiri
