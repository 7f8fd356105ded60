// From rendered pixels to the game's pictures: 24-bit bitmaps, hotspot masks snapped
// to the mask palette, image packs, and the source of the pictures built into the
// program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "art/svg_render.h"
#include "platform/bitmap.h"

namespace kiri::art {

// The picture as seen over black: a transparent pixel turns black.
TBitmap flattenOnBlack(const TRgbaImage& image);

// How far (largest channel difference) a mask pixel may lie from a palette colour and
// still count as that colour; anything farther is a blend of two regions.
constexpr unsigned kMaskSnapTolerance = 8;

struct TMaskCheck {
    std::size_t ambiguousCount = 0;
    std::vector<TPoint> firstAmbiguous;  // the first few, in reading order
    bool ok() const { return ambiguousCount == 0; }
};

// Replaces every pixel of a hotspot mask by the nearest mask colour or black. Pixels
// near none of them (antialiased edges, gradients, transparency) are left alone and
// reported: such a mask would answer clicks with colours no rule knows.
TMaskCheck snapToMaskPalette(TBitmap& mask);

// Renders a source as the game reads it: masks snapped and checked. Throws
// std::runtime_error naming the source when a mask has ambiguous pixels.
TBitmap renderPicture(const TSvgSource& source);

// An image pack: each picture as one complete 24-bit BMP file preceded by its length
// (signed 32-bit, little-endian), one after another, nothing else.
std::vector<std::uint8_t> writeImagePack(std::span<const TBitmap> pictures);

// The C++ source of the built-in pictures (see ui/builtin_pictures.h): the window icon
// and the 18 inventory icons, each 32×32.
std::string writeBuiltinPictures(const TBitmap& windowIcon, std::span<const TBitmap> itemIcons);

}  // namespace kiri::art
