// Where the saves live: the folder "save" inside the data folder, as the game has
// always kept them, unless the data folder cannot be written or belongs to an
// installed copy; then the player's own data folder holds them.
#pragma once

#include <string>

namespace kiri {

// $XDG_DATA_HOME/kirimiya/, or ~/.local/share/kirimiya/ when that is not set (the
// home from $HOME, else from the user database); empty when neither is known. Ends
// with a separator.
std::string userSaveFolder();

// How the program came by its data folder. A working copy's (the build tree's, or
// one named on the command line) may hold the saves. An installed copy's belongs to
// whoever installed the game and is never written, whoever plays: root could write
// into it, but a system package's files must stay as the package left them.
enum class TCopy { Working, Installed };

// `userFolder` for an installed copy. For a working copy `dataDir` + "save/" when
// that folder can be written, or can be made because the data folder can be
// written; otherwise `userFolder`. Creates nothing. Both folders end with a
// separator.
std::string chooseSaveFolder(const std::string& dataDir, const std::string& userFolder, TCopy copy);

// The data folder's "save/" when saves go elsewhere (`saveFolder`, as chosen above)
// but that folder is still there: the player's earlier saves, read where the
// chosen folder holds no save of their slot. Empty otherwise.
std::string olderSaveFolder(const std::string& dataDir, const std::string& saveFolder);

// Makes the folder (and the folders above it) when it is missing; throws the
// platform's file-creation error for `fileName` when it cannot.
void makeSaveFolder(const std::string& folder, const std::string& fileName);

}  // namespace kiri
