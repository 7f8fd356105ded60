// TImagePackReader: reads the ".dat" picture packs, a plain run of entries each made
// of a signed little-endian 32-bit length and one complete BMP file of that length.
// A pack is read once, front to back, taking only as many entries as the loader
// needs.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/bitmap.h"

namespace kiri {

class TImagePackReader {
public:
    // Opens the pack read-only; throws fileOpenError(fileName) when it cannot.
    explicit TImagePackReader(const std::string& fileName);
    ~TImagePackReader();  // releases the file on every path out of a load
    TImagePackReader(const TImagePackReader&) = delete;
    TImagePackReader& operator=(const TImagePackReader&) = delete;

    // Replaces the content and size of target with the next entry's picture.
    // A short length field, a length of 0 or less, or fewer bytes than the length
    // give the stream-read error; an entry that is no valid BMP gives the
    // invalid-bitmap error, both naming the pack. On failure target is left
    // untouched.
    void readNext(TBitmap& target);

private:
    void readEntry(TBitmap& target);

    std::string fileName_;
    std::FILE* file_;
};

}  // namespace kiri
