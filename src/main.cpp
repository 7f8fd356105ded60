// Entry point. A plain start runs the game in its window; a second start while it
// runs ends at once, silently. `--headless --script FILE|-` runs the game on a
// virtual clock under a script (docs/scripting.md) and never takes the one-copy
// lock, so scripts and tests run beside each other and beside a playing game.
// `--data DIR` replaces the data folder beside the program; `--help` and
// `--version` print the usage and the version. The story tables and
// the built-in pictures are handed to the game from here.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/scenario.h"
#include "frontend/sdl/sdl_driver.h"
#include "frontend/sdl/single_instance.h"
#include "headless/headless_driver.h"
#include "headless/headless_session.h"
#include "headless/script_runner.h"
#include "ui/builtin_pictures.h"
#include "ui/game.h"
#include "ui/game_script.h"

namespace {

constexpr const char* kUsage =
    "usage: kirimiya [--data DIR]\n"
    "       kirimiya --headless --script FILE|- [--data DIR]\n"
    "       kirimiya --help | --version\n";

kiri::TStoredPictures storedPictures() {
    kiri::TStoredPictures pictures;
    pictures.windowIcon = kiri::windowIconPixels();
    for (int i = 1; i <= kiri::kItemCount; ++i)
        pictures.itemIcons[static_cast<std::size_t>(i - 1)] = kiri::itemIconPixels(i);
    return pictures;
}

// The game under a script: the fake music and sound services, and the game's own
// words beside the runner's.
struct THeadlessGame {
    THeadlessGame(kiri::THeadlessDriver& driver, kiri::TScriptRunner& runner,
                  const std::string& dataDir)
        : game(driver.app(), story, music, sounds, dataDir, storedPictures()),
          script(
              game.mainscreen,
              [&driver](const std::function<bool()>& done, std::int64_t limitMs) {
                  return driver.runUntil(done, limitMs);
              },
              kiri::TGameScript::TPointer{
                  [&driver](int x, int y) { driver.click(x, y); },
                  [&driver](int x, int y) { driver.press(x, y); },
                  [&driver](int x, int y) { driver.move(x, y); },
                  [&driver](int x, int y) { driver.release(x, y); },
                  [&driver] { driver.waitForFreshPress(); }}) {
        using kiri::TScriptLine;
        const auto named = [](const char* name, const TScriptLine& line) {
            std::vector<std::string> words{name};
            words.insert(words.end(), line.words.begin(), line.words.end());
            return words;
        };
        for (const char* name :
             {"page", "phase", "flag", "slot", "verb", "cursor", "file", "nofile"})
            runner.addCheck(name, [this, name, named](const TScriptLine& line) {
                return script.expect(named(name, line));
            });
        // `visible` and `enabled` also take the answer: CONTROL yes|no.
        for (const auto& [name, opposite] :
             {std::pair{"visible", "hidden"}, std::pair{"enabled", "disabled"}}) {
            auto yes = runner.addCheck(name, {});
            auto no = runner.addCheck(opposite, {});
            runner.addCheck(opposite, no);
            runner.addCheck(name, [yes, no](const TScriptLine& line) {
                if (line.words.size() != 2) return yes(line);
                TScriptLine one = line;
                one.words.resize(1);
                if (line.words[1] == "yes") return yes(one);
                if (line.words[1] == "no") return no(one);
                throw kiri::EScriptError("expected yes or no, not \"" + line.words[1] + "\"");
            });
        }
        // `until phase|page N [max MS]` beside the runner's `until MS CHECK`.
        auto until = runner.addCommand("until", {});
        runner.addCommand("until", [this, until](const TScriptLine& line) {
            if (!line.words.empty() && (line.words[0] == "phase" || line.words[0] == "page"))
                return script.until(line.words);
            until(line);
        });
        runner.addCommand("advance",
                          [this](const TScriptLine& line) { script.advance(line.words); });
        runner.addCommand("skip", [this](const TScriptLine& line) { script.skip(line.words); });
        runner.addCommand("newgame",
                          [this](const TScriptLine& line) { script.newgame(line.words); });
        using TWord = void (kiri::TGameScript::*)(const std::vector<std::string>&);
        for (const auto& [name, word] : {std::pair<const char*, TWord>{"verb", &kiri::TGameScript::verb},
                                         {"clickcolor", &kiri::TGameScript::clickcolor},
                                         {"drag", &kiri::TGameScript::drag},
                                         {"dropcolor", &kiri::TGameScript::dropcolor}})
            runner.addCommand(name, [this, word](const TScriptLine& line) { (script.*word)(line.words); });
        for (auto& [key, value] : script.stateMembers()) runner.addStateProvider(key, value);
    }

    const kiri::TScenario story{kiri::PageData, kiri::Pagemes};
    kiri::TFakeMusicBackend music;
    kiri::TRecordingSoundPlayer sounds;
    kiri::TGame game;
    kiri::TGameScript script;
};

// The game in its window: the real machine's music, sounds and display.
struct TWindowedGame {
    TWindowedGame(const kiri::TWindowedServices& services, const std::string& dataDir)
        : game(services.app, story, services.music, services.sounds, dataDir, storedPictures(),
               kiri::TDesktopServices{services.display, services.shell}) {}

    const kiri::TScenario story{kiri::PageData, kiri::Pagemes};
    kiri::TGame game;
};

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path programDir =
        fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("kirimiya")).lexically_normal().parent_path();

    bool headless = false;
    kiri::THeadlessOptions options;
    options.dataDir = (programDir / "data").string();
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
    if (headless) {
        options.startGame = [dataDir = options.dataDir](kiri::THeadlessDriver& driver,
                                                        kiri::TScriptRunner& runner) {
            return std::make_shared<THeadlessGame>(driver, runner, dataDir);
        };
        return kiri::runHeadless(options, std::cin, std::cout, std::cerr);
    }
    // One copy of the game at a time: a second start ends at once, without a word.
    if (!kiri::acquireSingleInstance()) return 0;
    return kiri::runWindowed({[dataDir = options.dataDir](const kiri::TWindowedServices& services) {
        return std::make_shared<TWindowedGame>(services, dataDir);
    }, options.dataDir});
}
