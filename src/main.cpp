// Entry point. A plain start runs the game in its window; a second start while it
// runs ends at once, silently. `--headless --script FILE|-` runs the game on a
// virtual clock under a script (docs/scripting.md) and never takes the one-copy
// lock, so scripts and tests run beside each other and beside a playing game.
// `--data DIR` replaces the data folder beside the program.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "frontend/sdl/sdl_driver.h"
#include "frontend/sdl/single_instance.h"
#include "headless/headless_session.h"

namespace {

constexpr const char* kUsage =
    "usage: kirimiya [--data DIR]\n"
    "       kirimiya --headless --script FILE|- [--data DIR]\n";

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path programDir =
        fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("kirimiya")).parent_path();

    bool headless = false;
    kiri::THeadlessOptions options;
    options.dataDir = (programDir / "data").string();
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--script") == 0 && hasValue) {
            options.script = argv[++i];
        } else if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            options.dataDir = argv[++i];
        } else {
            std::cerr << "kirimiya: unknown or incomplete option " << argv[i] << "\n" << kUsage;
            return 2;
        }
    }
    if (headless != !options.script.empty()) {
        std::cerr << "kirimiya: --headless and --script go together\n" << kUsage;
        return 2;
    }
    if (headless) return kiri::runHeadless(options, std::cin, std::cout, std::cerr);
    if (!kiri::acquireSingleInstance()) return 0;
    return kiri::runWindowed({options.dataDir});
}
