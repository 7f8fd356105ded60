/*
 * Picks the folder that saves are written to, spots an earlier one, and creates the chosen one on
 * demand. chooseSaveFolder weighs the data folder's "save" against the user folder it is given,
 * and olderSaveFolder compares that choice with the same "save". Only makeSaveFolder changes the
 * disk.
 */
#include "save/save_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/errors.h"
#include "platform/text_file.h"

namespace kiri {

namespace {

namespace fs = std::filesystem;

bool writableFolder(const fs::path& folder) {
    std::error_code ec;
    // Creating a file in a folder takes search permission as well as write permission, so both are
    // asked for.
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string userSaveFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG path is to be ignored, as the base directory rules say.
    if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/kirimiya/";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/kirimiya/";
    return {};
}

std::string chooseSaveFolder(const std::string& dataDir, const std::string& userFolder,
                             TCopy copy) {
    if (copy == TCopy::Installed) return userFolder;
    const fs::path saves = fs::path(dataDir) / "save";
    std::error_code ec;
    const bool present = fs::exists(saves, ec);
    // An existing "save" is judged by its own permissions; those of the data folder count only
    // while "save" is still to be made.
    if (present ? writableFolder(saves) : writableFolder(dataDir)) return saves.string() + "/";
    return userFolder.empty() ? saves.string() + "/" : userFolder;
}

std::string olderSaveFolder(const std::string& dataDir, const std::string& saveFolder) {
    const fs::path saves = fs::path(dataDir) / "save";
    std::error_code ec;
    if (!fs::is_directory(saves, ec)) return {};
    // The path comparison settles the plain case, as saves / "" ends with a separator like the
    // chosen folder. equivalent catches a link or another spelling, and gives false for a folder
    // not made yet.
    if (fs::path(saveFolder) == saves / "" || fs::equivalent(saves, saveFolder, ec)) return {};
    return saves.string() + "/";
}

void makeSaveFolder(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) throw EPlatformError(fileCreateMessage(fileName));
}

}  // namespace kiri
