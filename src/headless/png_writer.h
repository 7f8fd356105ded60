// A minimal PNG writer for screenshots: 8-bit RGB, no filtering, the image data in
// stored (uncompressed) deflate blocks. Bigger files than a compressing writer
// makes, but exact, tiny, and with no library behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

namespace kiri {

std::vector<std::uint8_t> encodePng(const TBitmap& bitmap);

}  // namespace kiri
