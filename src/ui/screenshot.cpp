/*
 * Finds the folder for screenshots, names each picture after its time and writes it without
 * replacing an existing file. The folder comes from the environment, the user's dirs file or the
 * home folder, in that order. TPictureFolder then tries numbered names until one is free, and
 * reports any other failure as an EPlatformError.
 */
#include "ui/screenshot.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/errors.h"
#include "platform/text_file.h"

namespace kiri {

namespace {

namespace fs = std::filesystem;

// Counts the plain name too, so the last one tried ends in "-100".
constexpr int kMostNamesTried = 100;

// A relative path counts as unset, since it would depend on the working directory.
std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// Falls back on the user database when HOME is unusable; empty when that gives no absolute path
// either.
std::string homeFolder() {
    std::string home = absoluteEnv("HOME");
    if (home.empty()) {
        const passwd* user = ::getpwuid(::getuid());
        if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/')
            home = user->pw_dir;
    }
    return home;
}

// The pictures folder the user's dirs file names, written there as
// XDG_PICTURES_DIR="$HOME/Pictures" or with an absolute path; empty when none.
std::string picturesFromDirsFile(const std::string& home) {
    std::string config = absoluteEnv("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return {};
    std::ifstream in(config + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        std::string_view rest(line);
        // On a blank line the search returns npos; the minimum turns that into the line's length,
        // leaving an empty rest.
        rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
        if (!rest.starts_with(kKey)) continue;
        rest.remove_prefix(kKey.size());
        const auto quote = rest.find('"');
        if (quote == std::string_view::npos) continue;
        const std::string_view value = rest.substr(0, quote);
        if (value.starts_with("$HOME/") || value == "$HOME") {
            // Drops the five characters of "$HOME": "$HOME/Pictures" becomes the home folder plus
            // "/Pictures", and "$HOME" alone the home folder itself.
            if (!home.empty()) return home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            return std::string(value);
        }
    }
    return {};
}

// Empty stays empty rather than becoming "/", so keep can still tell that there is no folder.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The name with "-N" before its extension.
std::string numbered(const std::string& fileName, int n) {
    // The first try keeps the name; for n = 2, "a.png" becomes "a-2.png".
    if (n == 1) return fileName;
    const auto dot = fileName.rfind('.');
    const std::string suffix = "-" + std::to_string(n);
    if (dot == std::string::npos) return fileName + suffix;
    return fileName.substr(0, dot) + suffix + fileName.substr(dot);
}

bool writeNew(const std::string& path, std::span<const std::uint8_t> bytes, bool& taken) {
    // O_EXCL makes the test for an existing file and its creation one step, so no other program's
    // file can be overwritten in between.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    taken = fd < 0 && errno == EEXIST;
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped, and
        // repeats a call broken off by a signal.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Closing can report a late write error, so it counts towards success.
    const bool closed = ::close(fd) == 0;
    if (done == bytes.size() && closed) return true;
    ::unlink(path.c_str());  // half a picture is no picture
    return false;
}

}  // namespace

std::string screenshotFolder() {
    const std::string home = homeFolder();
    std::string pictures = absoluteEnv("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = picturesFromDirsFile(home);
    if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
    if (pictures.empty()) return {};
    return withSeparator(pictures) + "kirimiya/";
}

std::string screenshotName(const TDateTime& at) {
    char name[64];
    // Zero-padded from year to second, so names sort by time. Two shots within one second get the
    // same name and are told apart by number.
    std::snprintf(name, sizeof name, "kirimiya_%04d-%02d-%02d_%02d-%02d-%02d.png", at.year,
                  at.month, at.day, at.hour, at.minute, at.second);
    return name;
}

TPictureFolder::TPictureFolder(std::string folder) : folder_(withSeparator(std::move(folder))) {}

std::string TPictureFolder::keep(std::span<const std::uint8_t> png, const std::string& fileName) {
    if (folder_.empty()) throw EPlatformError(fileCreateMessage(fileName), fileName);
    std::error_code ec;
    // The error code isn't examined: if the folder can't be made, opening the file fails and is
    // reported below.
    fs::create_directories(folder_, ec);
    for (int n = 1; n <= kMostNamesTried; ++n) {
        const std::string path = folder_ + numbered(fileName, n);
        bool taken = false;
        if (writeNew(path, png, taken)) return path;
        // Only a taken name is worth another number; other failures end the search at once.
        if (!taken) throw EPlatformError(fileCreateMessage(path), path);
    }
    throw EPlatformError(fileCreateMessage(folder_ + fileName), folder_ + fileName);
}

}  // namespace kiri
