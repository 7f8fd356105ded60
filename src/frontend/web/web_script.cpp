#include "frontend/web/web_script.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "headless/headless_session.h"
#include "headless/script_runner.h"

namespace kiri {

namespace {

namespace fs = std::filesystem;

// Where a script run keeps its own files: the script it plays and the data folder
// it plays on.
const fs::path kScriptRoot = "/tmp/kirimiya-script";

struct TScriptOffer {
    std::string dataDir;
    TScriptGameStarter startGame;
};

TScriptOffer& offer() {
    static TScriptOffer offered;
    return offered;
}

// A fresh data folder: a link to every file of the page's data folder but its
// saves, and an empty save folder, so every run starts with no saves and leaves
// the player's alone. Empty when it cannot be made.
fs::path linkDataFolder(const fs::path& dataDir) {
    std::error_code ec;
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

std::string result(int status, const std::string& output, const std::string& errors) {
    return "{\"status\":" + std::to_string(status) + ",\"output\":" + jsonString(output) +
           ",\"errors\":" + jsonString(errors) + "}";
}

std::string runScript(const std::string& text) {
    const TScriptOffer& offered = offer();
    if (!offered.startGame) return result(2, "", "kirimiya: this page offers no scripts\n");
    const fs::path data = linkDataFolder(offered.dataDir);
    THeadlessOptions options;
    // A run that cannot be prepared still goes to runHeadless, which names the
    // missing data folder or script the way the program does.
    options.dataDir = data.empty() ? offered.dataDir : data.string();
    options.script = (kScriptRoot / "page.script").string();
    if (!data.empty()) std::ofstream(options.script, std::ios::binary) << text;
    options.startGame = [&offered, dir = options.dataDir](THeadlessDriver& driver,
                                                          TScriptRunner& runner) {
        return offered.startGame(driver, runner, dir);
    };
    std::istringstream noInput;
    std::ostringstream out;
    std::ostringstream err;
    const int status = runHeadless(options, noInput, out, err);
    return result(status, out.str(), err.str());
}

}  // namespace

void offerScripts(const std::string& dataDir, TScriptGameStarter startGame) {
    offer() = {dataDir, std::move(startGame)};
}

}  // namespace kiri

extern "C" EMSCRIPTEN_KEEPALIVE const char* kiri_run_script(const char* text) {
    static std::string reply;
    reply = kiri::runScript(text != nullptr ? text : "");
    return reply.c_str();
}
