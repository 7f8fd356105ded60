// The pictures that live in the program instead of the data folder: the window icon
// and the 18 inventory icons. The build renders them from content/art and compiles
// them into the library builtin_pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kiri {

constexpr int kBuiltinPictureSide = 32;
constexpr std::size_t kBuiltinPictureBytes = kBuiltinPictureSide * kBuiltinPictureSide * 3;
constexpr int kItemIconCount = 18;

// 32×32 pixels in TBitmap's row layout: blue, green, red; top row first; no padding.
// The icon of item 1 to 18; an empty span for any other number.
std::span<const std::uint8_t> itemIconPixels(int item);
std::span<const std::uint8_t> windowIconPixels();

}  // namespace kiri
