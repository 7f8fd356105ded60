// Writes animated cursor files: a RIFF "ACON" file whose frames are complete cursor
// files (32-bit colour with alpha, plus the 1-bit mask that older readers use).
#pragma once

#include <cstdint>
#include <vector>

#include "art/rgba_image.h"

namespace kiri::ani {

// The sizes a cursor frame may have: the directory entry stores them in one byte.
constexpr int kMaxCursorSide = 255;

// Time is counted in jiffies, sixtieths of a second, as the format does.
struct TAnimatedCursor {
    std::vector<art::TRgbaImage> frames;  // all of one size
    std::vector<std::uint32_t> jiffies;   // one per frame, each at least 1
    int hotX = 0;                         // the point that clicks, in frame pixels
    int hotY = 0;
};

// Throws std::invalid_argument for no frames, frames of different or unusable sizes,
// a hot spot off the frame, or a count of durations that does not match.
std::vector<std::uint8_t> writeAni(const TAnimatedCursor& cursor);

}  // namespace kiri::ani
