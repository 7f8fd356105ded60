// PNG files of whole frames: screenshots, and the reference frames that scripts
// compare against. The writer makes 8-bit RGB files, each row under the filter
// that suits it best, deflated by zlib, so a frame of flat colours takes a few
// kilobytes. The reader takes what the writer makes (and any 8-bit RGB file
// without interlacing), checking every size and checksum.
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

// How hard zlib works. A window of the game's scenes takes about a tenth of a
// second at Quick; Smallest saves another 5% of the bytes for ten times the time,
// worth it only for a file kept in the repository.
enum class TPngPacking { Quick, Smallest };

std::vector<std::uint8_t> encodePng(const TBitmap& bitmap,
                                    TPngPacking packing = TPngPacking::Quick);
TBitmap decodePng(std::span<const std::uint8_t> file);

}  // namespace kiri
