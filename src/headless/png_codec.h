// PNG files of whole frames: screenshots, and the reference frames that scripts
// compare against. The writer makes 8-bit RGB files, each row under the filter
// that suits it best, deflated by zlib at its strongest, so a frame of flat
// colours takes a few kilobytes. The reader takes what the writer makes (and any
// 8-bit RGB file without interlacing), checking every size and checksum.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/bitmap.h"

namespace kiri {

// A file the reader cannot take: damaged, or of a kind it does not read.
class EPngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> encodePng(const TBitmap& bitmap);
TBitmap decodePng(std::span<const std::uint8_t> file);

}  // namespace kiri
