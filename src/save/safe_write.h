// Replacing files so that a crash, a power cut or a full disk never loses what
// they held before: the new bytes go to temporary files in the same folder and are
// flushed to the disk, the old files are kept beside them as "NAME.bak", and only
// then does one rename for each put the new files in place.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kiri {

// The name the old contents of `fileName` are kept under.
std::string backupName(const std::string& fileName);

struct TNewFile {
    std::string fileName;
    std::string_view bytes;
};

// Creates or replaces every file of `files` with its bytes, as one unit: when any
// of them cannot be written, every file keeps what it held, no temporary file is
// left, and the platform's file-creation error for that file is thrown. All the
// new files are written before the first one is put in place.
void writeFilesSafely(std::span<const TNewFile> files);

}  // namespace kiri
