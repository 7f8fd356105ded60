// Where the game's files are. A folder named on the command line is the only one
// looked in. Otherwise the program looks beside itself: `data` there is a build
// tree's (a working copy), and `../share/kirimiya` is an installed copy's, wherever
// the copy was installed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "save/save_folder.h"

namespace kiri {

struct TDataFolder {
    std::string dir;
    TCopy copy;
    bool operator==(const TDataFolder&) const = default;
};

struct TDataSearch {
    // The folders looked in, in order.
    std::vector<TDataFolder> lookedIn;
    // The first of them that holds the game's files.
    std::optional<TDataFolder> found;

    // One line for the player when nothing was found: it names every folder looked in.
    std::string problem() const;
};

// `named` is the folder given with --data, or empty; `programDir` the folder the
// program file is in.
TDataSearch findDataFolder(const std::string& named, const std::filesystem::path& programDir);

// The folder of the running program file, links resolved, so that a start through
// $PATH or a link finds the same data; `argv0` where the system does not say.
std::filesystem::path programFolder(const char* argv0);

}  // namespace kiri
