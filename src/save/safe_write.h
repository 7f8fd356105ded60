// Replacing a file so that a crash, a power cut or a full disk never loses what
// it held before: the new bytes go to a temporary file in the same folder and are
// flushed to the disk, the old file is kept beside it as "NAME.bak", and only then
// does one rename put the new file in place.
#pragma once

#include <string>
#include <string_view>

namespace kiri {

// The name the old contents of `fileName` are kept under.
std::string backupName(const std::string& fileName);

// Creates or replaces `fileName` with `bytes`. On any failure the file keeps what it
// held, the temporary file is removed, and the platform's file-creation error is
// thrown.
void writeFileSafely(const std::string& fileName, std::string_view bytes);

}  // namespace kiri
