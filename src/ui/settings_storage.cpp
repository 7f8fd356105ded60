/*
 * Finds the folder for the player's settings and keeps small named files there, or in memory,
 * behind one interface. A name with nothing kept gives nothing, while a file that cannot be read
 * or written raises ESettingsStorageError, whose text continues a sentence that the caller starts
 * with where(). The folder is made by store(), not by load() or the constructor.
 */
#include "ui/settings_storage.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors.h"
#include "save/safe_write.h"

namespace kiri {

namespace {

namespace fs = std::filesystem;

}  // namespace

std::string userSettingsFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG path is to be ignored, as the base directory rules say.
    if (configHome != nullptr && configHome[0] == '/')
        return std::string(configHome) + "/kirimiya/";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/kirimiya/";
    return {};
}

TSettingsFolder::TSettingsFolder(std::string folder) : folder_(std::move(folder)) {
    // Names are appended directly, so the separator is needed; an empty folder stays empty, as a
    // lone '/' would mean the root.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

std::optional<std::string> TSettingsFolder::load(const std::string& name) const {
    const fs::path path = folder_ + name;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because ec may be set for a missing file too, and a first run without
    // files is no error.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) throw ESettingsStorageError("cannot be read (" + ec.message() + ")");
    if (status.type() != fs::file_type::regular) throw ESettingsStorageError("is not a file");
    // The size is checked first, so a huge file is not read into memory. An empty file gives an
    // empty string, not nothing.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw ESettingsStorageError("cannot be read (" + ec.message() + ")");
    if (size > kMaxBytes) throw ESettingsStorageError("is too large to be the game's");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ESettingsStorageError(std::string("cannot be read (") + std::strerror(errno) + ")");
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw ESettingsStorageError("cannot be read");
    return bytes;
}

void TSettingsFolder::store(const std::string& name, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        throw ESettingsStorageError("cannot be written: its folder cannot be made (" +
                                    ec.message() + ")");
    const TNewFile file{folder_ + name, bytes};
    try {
        writeFilesSafely({&file, 1});
    } catch (const EPlatformError&) {
        // TSettingsKeeper catches ESettingsStorageError, so the writer's own error is turned into
        // one.
        throw ESettingsStorageError("cannot be written");
    }
}

std::optional<std::string> TMemorySettings::load(const std::string& name) const {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

void TMemorySettings::store(const std::string& name, std::string_view bytes) {
    files[name] = std::string(bytes);
}

}  // namespace kiri
