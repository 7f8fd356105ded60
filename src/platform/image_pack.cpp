#include "platform/image_pack.h"

#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "platform/bmp_codec.h"
#include "platform/errors.h"

namespace kiri {

namespace {

// Bytes left between the read position and the end of the file. The length field
// of an entry is untrusted: it is checked against this before any buffer of that
// size is made.
std::uint64_t bytesLeft(std::FILE* file) {
    struct stat st {};
    const long at = std::ftell(file);
    if (fstat(fileno(file), &st) != 0 || at < 0 || st.st_size < at) throw streamReadError();
    return static_cast<std::uint64_t>(st.st_size - at);
}

}  // namespace

TImagePackReader::TImagePackReader(const std::string& fileName)
    : fileName_(fileName), file_(std::fopen(fileName.c_str(), "rb")) {
    if (file_ == nullptr) throw fileOpenError(fileName);
    // Only a regular file has a size to check entry lengths against; a folder or a
    // device cannot be opened as a pack.
    struct stat st {};
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file_);
        throw fileOpenError(fileName);
    }
}

TImagePackReader::~TImagePackReader() {
    std::fclose(file_);
}

void TImagePackReader::readNext(TBitmap& target) {
    try {
        readEntry(target);
    } catch (EPlatformError& e) {
        e.setFileIfNone(fileName_);
        throw;
    }
}

void TImagePackReader::readEntry(TBitmap& target) {
    std::uint8_t field[4];
    if (std::fread(field, 1, sizeof field, file_) != sizeof field) throw streamReadError();
    const auto length = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
        static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24);
    if (length <= 0 || static_cast<std::uint64_t>(length) > bytesLeft(file_))
        throw streamReadError();
    std::vector<std::uint8_t> entry(static_cast<std::size_t>(length));
    if (std::fread(entry.data(), 1, entry.size(), file_) != entry.size()) throw streamReadError();
    // The target keeps its canvas (font, brush, pen): only the picture is replaced.
    target.assign(decodeBmp(entry));
}

}  // namespace kiri
