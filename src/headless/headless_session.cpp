#include "headless/headless_session.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "headless/headless_driver.h"
#include "headless/script_runner.h"
#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/display_service.h"
#include "platform/media_player.h"
#include "platform/sound.h"
#include "ui/program.h"

namespace kiri {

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
    TFakeMusicBackend music;
    TRecordingSoundPlayer sounds;
    TRecordingDesktop desktop;
    const TProgramWindows windows(app, {music, sounds, desktop, desktop, options.dataDir});

    THeadlessDriver driver(app, clock);
    TScriptRunner runner(driver, out, err);
    if (options.script == "-") return runner.run(in, "stdin");
    return runner.run(file, options.script);
}

}  // namespace kiri
