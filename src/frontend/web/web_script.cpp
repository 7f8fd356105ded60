#include "frontend/web/web_script.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/scenario.h"
#include "headless/headless_session.h"
#include "headless/script_runner.h"
#include "ui/builtin_pictures.h"
#include "ui/headless_game.h"

namespace {

namespace fs = std::filesystem;

// Where a script run keeps its own files: the script it plays and the data folder
// it plays on.
const fs::path kScriptRoot = "/tmp/kirimiya-script";

kiri::TStoredPictures storedPictures() {
    kiri::TStoredPictures pictures;
    pictures.windowIcon = kiri::windowIconPixels();
    for (int i = 1; i <= kiri::kItemCount; ++i)
        pictures.itemIcons[static_cast<std::size_t>(i - 1)] = kiri::itemIconPixels(i);
    return pictures;
}

// A fresh data folder: a link to every file of the page's data folder but its
// saves, and an empty save folder, so every run starts with no saves and leaves
// the player's alone. Returns the folder, or empty when `dataDir` is no folder.
fs::path linkDataFolder(const fs::path& dataDir, std::error_code& ec) {
    if (!fs::is_directory(dataDir, ec)) return {};
    const fs::path data = kScriptRoot / "data";
    fs::remove_all(data, ec);
    fs::create_directories(data / "save", ec);
    if (ec) return {};
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, ec)) {
        const fs::path name = entry.path().filename();
        if (name == "save") continue;
        fs::create_symlink(fs::absolute(entry.path()), data / name, ec);
        if (ec) return {};
    }
    return data;
}

std::string runScript(const std::string& text, const std::string& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    std::error_code ec;
    const fs::path data = linkDataFolder(dataDir, ec);
    kiri::THeadlessOptions options;
    // A script that cannot be prepared still goes to runHeadless, which names the
    // missing data folder or script the way the program does.
    options.dataDir = data.empty() ? dataDir : data.string();
    options.script = (kScriptRoot / "page.script").string();
    if (!data.empty()) std::ofstream(options.script, std::ios::binary) << text;
    options.startGame = [dir = options.dataDir](kiri::THeadlessDriver& driver,
                                                kiri::TScriptRunner& runner) {
        return std::make_shared<kiri::THeadlessGame>(driver, runner,
                                                     kiri::TScenario{kiri::PageData, kiri::Pagemes},
                                                     dir, storedPictures(), kiri::TCopy::Working);
    };
    std::istringstream noInput;
    const int status = kiri::runHeadless(options, noInput, out, err);
    return "{\"status\":" + std::to_string(status) + ",\"output\":" + kiri::jsonString(out.str()) +
           ",\"errors\":" + kiri::jsonString(err.str()) + "}";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* kiri_run_script(const char* text, const char* dataDir) {
    static std::string result;
    result = runScript(text != nullptr ? text : "", dataDir != nullptr ? dataDir : "");
    return result.c_str();
}
