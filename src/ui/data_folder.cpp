/*
 * Lists the candidate folders, tests each for one marker file and stops at the first that has it,
 * keeping the list so that problem() can name every folder when none did.
 */
#include "ui/data_folder.h"

namespace kiri {

namespace {

namespace fs = std::filesystem;

// The first file the game reads: a folder without it holds none of the game's files.
constexpr const char* kFirstFile = "logo.bmp";

bool holdsTheGame(const std::string& dir) {
    std::error_code ec;
    // Through ec a missing or unreadable folder counts as not holding the game instead of
    // throwing.
    return fs::is_regular_file(fs::path(dir) / kFirstFile, ec);
}

}  // namespace

std::string TDataSearch::problem() const {
    std::string line = "kirimiya: the game's files are not in ";
    for (std::size_t i = 0; i < lookedIn.size(); ++i) {
        if (i > 0) line += " nor in ";
        line += lookedIn[i].dir;
    }
    // Two folders mean that none was named, so only then is --data suggested.
    line += lookedIn.size() > 1 ? "; name their folder with --data DIR" : "";
    return line;
}

TDataSearch findDataFolder(const std::string& named, const fs::path& programDir) {
    TDataSearch search;
    if (!named.empty()) {
        search.lookedIn = {{named, TCopy::Working}};
    } else {
        // From /opt/game/bin the second becomes /opt/game/share/kirimiya, without the `..`.
        search.lookedIn = {{(programDir / "data").lexically_normal().string(), TCopy::Working},
                           {(programDir / ".." / "share" / "kirimiya").lexically_normal().string(),
                            TCopy::Installed}};
    }
    for (const TDataFolder& folder : search.lookedIn) {
        if (holdsTheGame(folder.dir)) {
            search.found = folder;
            break;
        }
    }
    return search;
}

fs::path programFolder(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // argv0 is resolved against the current folder only when the link cannot be read.
    if (!ec && self.is_absolute()) return self.parent_path();
    return fs::absolute(argv0 != nullptr ? fs::path(argv0) : fs::path("kirimiya"))
        .lexically_normal()
        .parent_path();
}

}  // namespace kiri
