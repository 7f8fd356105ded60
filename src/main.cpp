// Entry point. A plain start runs the game in its window; a second start while it
// runs ends at once, silently. `--headless --script FILE|-` runs the game on a
// virtual clock under a script (docs/scripting.md) and never takes the one-copy
// lock, so scripts and tests run beside each other and beside a playing game.
// `--data DIR` names the data folder (ui/data_folder.h); `--help` and `--version`
// print the usage and the version. The story tables and the built-in pictures are
// handed to the game from here. The browser build starts the game in its page
// instead, on the page's data folder.
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/scenario.h"
#ifdef __EMSCRIPTEN__
#include "frontend/web/web_driver.h"
#include "frontend/web/web_page.h"
#include "frontend/web/web_script.h"
#include "platform/application.h"
#else
#include "frontend/sdl/sdl_driver.h"
#include "frontend/sdl/single_instance.h"
#endif
#include "headless/headless_session.h"
#include "ui/builtin_pictures.h"
#include "ui/data_folder.h"
#include "ui/game.h"
#include "ui/headless_game.h"
#include "ui/screenshot.h"
#include "ui/settings_storage.h"

namespace {

kiri::TStoredPictures storedPictures() {
    kiri::TStoredPictures pictures;
    pictures.windowIcon = kiri::windowIconPixels();
    for (int i = 1; i <= kiri::kItemCount; ++i)
        pictures.itemIcons[static_cast<std::size_t>(i - 1)] = kiri::itemIconPixels(i);
    return pictures;
}

#ifdef __EMSCRIPTEN__

// The game in the page, on the files the page put into its file system. The
// settings folder is the page's second folder in the browser's storage, beside
// the saves (web/page.js keeps both there).
constexpr const char* kPageDataDir = "/data/";
constexpr const char* kPageSettingsDir = "/config/";

// Screenshots in the browser: the page downloads them.
class TPageScreenshots final : public kiri::TScreenshotSink {
public:
    std::string keep(std::span<const std::uint8_t> png, const std::string& fileName) override {
        kiri_download(fileName.c_str(), png.data(), static_cast<int>(png.size()));
        return fileName;
    }
};

struct TPageGame {
    explicit TPageGame(const kiri::TWebServices& services)
        : game(services.app, story, services.music, services.sounds, services.dataDir,
               storedPictures(), kiri::TDesktopServices{services.display, services.display},
               kiri::TCopy::Working, &settings) {
        // Leaving the browser's full screen (Esc) is the menu's way back to the window.
        services.display.onLeftByBrowser = [&app = services.app, this] {
            app.chooseMenuItem(game.mainscreen.WindowW1);
        };
        game.mainscreen.comforts.setScreenshotSink(std::make_unique<TPageScreenshots>());
    }

    const kiri::TScenario story{kiri::PageData, kiri::Pagemes};
    kiri::TSettingsFolder settings{kPageSettingsDir};
    kiri::TGame game;
};

#else

constexpr const char* kUsage =
    "usage: kirimiya [--data DIR]\n"
    "       kirimiya --headless --script FILE|- [--data DIR]\n"
    "       kirimiya --help | --version\n";

// The game in its window: the real machine's music, sounds and display.
struct TWindowedGame {
    TWindowedGame(const kiri::TWindowedServices& services, const std::string& dataDir,
                  kiri::TCopy copy, kiri::TSettingsStorage* settings)
        : game(services.app, story, services.music, services.sounds, dataDir, storedPictures(),
               kiri::TDesktopServices{services.display, services.shell}, copy, settings) {}

    const kiri::TScenario story{kiri::PageData, kiri::Pagemes};
    kiri::TGame game;
};

#endif

}  // namespace

#ifdef __EMSCRIPTEN__

int main() {
    // The page's scripts play the game as a headless run does, on a data folder the
    // hook makes for them.
    kiri::offerScripts(kPageDataDir, [](kiri::THeadlessDriver& driver, kiri::TScriptRunner& runner,
                                        const std::string& dataDir) {
        return std::make_shared<kiri::THeadlessGame>(
            driver, runner, kiri::TScenario{kiri::PageData, kiri::Pagemes}, dataDir,
            storedPictures(), kiri::TCopy::Working);
    });
    return kiri::runWeb(
        {[](const kiri::TWebServices& services) { return std::make_shared<TPageGame>(services); },
         kPageDataDir});
}

#else

int main(int argc, char** argv) {
    bool headless = false;
    kiri::THeadlessOptions options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << kUsage;
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "kirimiya " << KIRIMIYA_VERSION << "\n";
            return 0;
        } else if (std::strcmp(argv[i], "--headless") == 0) {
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
    const kiri::TDataSearch data =
        kiri::findDataFolder(options.dataDir, kiri::programFolder(argv[0]));
    if (!data.found) {
        std::cerr << data.problem() << "\n";
        return 2;
    }
    options.dataDir = data.found->dir;
    const kiri::TCopy copy = data.found->copy;
    // Headless runs keep the player's settings too, so a script can see one last.
    const std::string settingsFolder = kiri::userSettingsFolder();
    std::optional<kiri::TSettingsFolder> settingsStorage;
    if (!settingsFolder.empty()) settingsStorage.emplace(settingsFolder);
    kiri::TSettingsStorage* settings = settingsStorage ? &*settingsStorage : nullptr;
    if (headless) {
        options.startGame = [dataDir = options.dataDir, copy, settings](
                                kiri::THeadlessDriver& driver, kiri::TScriptRunner& runner) {
            return std::make_shared<kiri::THeadlessGame>(
                driver, runner, kiri::TScenario{kiri::PageData, kiri::Pagemes}, dataDir,
                storedPictures(), copy, settings);
        };
        return kiri::runHeadless(options, std::cin, std::cout, std::cerr);
    }
    // One copy of the game at a time: a second start ends at once, without a word.
    if (!kiri::acquireSingleInstance()) return 0;
    return kiri::runWindowed(
        {[dataDir = options.dataDir, copy, settings](const kiri::TWindowedServices& services) {
             return std::make_shared<TWindowedGame>(services, dataDir, copy, settings);
         },
         options.dataDir});
}

#endif
