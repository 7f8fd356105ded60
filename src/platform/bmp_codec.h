// Our own reader and writer of Windows BMP files.
//
// The reader takes untrusted bytes (pack entries, files from the data folder): it
// checks every size and offset before use and reports anything it cannot read as
// the platform's invalid-bitmap error. Whatever the file's depth, the result is a
// 24-bit bitmap whose colours are exactly those of the file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/bitmap.h"

namespace kiri {

// Largest width or height the reader accepts.
constexpr int kMaxBmpSide = 8192;

// Decodes one complete BMP file ("BM" file header first). Throws
// invalidBitmapError() on anything malformed, truncated or unsupported.
TBitmap decodeBmp(std::span<const std::uint8_t> file);

// Encodes a bitmap as an uncompressed bottom-up 24-bit BMP file with an info header.
std::vector<std::uint8_t> encodeBmp24(const TBitmap& bitmap);

}  // namespace kiri
