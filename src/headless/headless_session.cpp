/*
 * Plays one script from start to end: it checks the data folder and the script file, builds the
 * clock, application, driver and runner on top of each other, has the game or a plain window set
 * up, and returns the runner's status. Both checks come before anything is built and return 2.
 */
#include "headless/headless_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "headless/headless_driver.h"
#include "headless/script_runner.h"
#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/form.h"

namespace kiri {

namespace {

// A script's reference frames lie beside it; a frame that differs is written to
// the current folder, where the test runs.
TReferenceFrames referenceFramesFor(const std::string& script) {
    TReferenceFrames where;
    if (script != "-") where.referenceDir = std::filesystem::path(script).parent_path();
    // Standard input has no folder, and a bare name such as "a.script" has an empty parent; both
    // use the current folder.
    if (where.referenceDir.empty()) where.referenceDir = ".";
    const char* rewrite = std::getenv("KIRIMIYA_REWRITE_FRAMES");
    where.rewrite = rewrite != nullptr && std::string_view(rewrite) == "1";
    return where;
}

}  // namespace

int runHeadless(const THeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.dataDir, ec)) {
        err << "kirimiya: no data folder at " << options.dataDir << "\n";
        return 2;
    }
    std::ifstream file;
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            err << "kirimiya: cannot read the script " << options.script << "\n";
            return 2;
        }
    }

    TVirtualClock clock;
    TApplication app(clock);
    THeadlessDriver driver(app, clock);
    TScriptRunner runner(driver, out, err);
    runner.setReferenceFrames(referenceFramesFor(options.script));
    // Declared after the application, driver and runner, so that the game and the window are
    // destroyed before the objects they were built on.
    std::shared_ptr<void> game;
    std::unique_ptr<TForm> placeholder;
    if (options.startGame) {
        game = options.startGame(driver, runner);
    } else {
        placeholder = std::make_unique<TForm>(app, "mainscreen");
        placeholder->setCaption("霧宮館の謎");
        placeholder->setClientSize(640, 480);
        placeholder->setPosition(TPosition::ScreenCenter);
        placeholder->show();
    }
    if (options.script == "-") return runner.run(in, "stdin");
    return runner.run(file, options.script);
}

}  // namespace kiri
