// Mouse cursors: the numbered standard shapes, and pictures for the custom entries
// of the screen's cursor list (entry 1 holds the direction arrows of the scene).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/types.h"

namespace kiri {

// A standard shape when zero or negative, an entry of the screen's custom list when
// positive.
using TCursor = int;

constexpr TCursor crDefault = 0;  // whatever lies under the pointer decides; the arrow
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crHandPoint = -21;

// One picture of a cursor; `alpha` holds one byte per pixel, 0 transparent, 255 opaque.
struct TCursorFrame {
    TBitmap image;
    std::vector<std::uint8_t> alpha;
    int durationMs = 0;  // how long an animated cursor shows this frame
};

// A cursor picture loaded from a file: one frame, or several for an animated one.
struct TCursorImage {
    std::vector<TCursorFrame> frames;
    TPoint hotspot;
};

// The frame an animated cursor shows at `now`, from the frame `frame` that began
// at `frameStart`, which moves on to the start of the frame returned. After a long
// while out of sight, whole cycles are skipped at once.
std::size_t cursorFrameAt(const TCursorImage& image, std::size_t frame, TMicros& frameStart,
                          TMicros now);

// Shared, because the list keeps an entry while a driver may still show it.
using TCursorHandle = std::shared_ptr<const TCursorImage>;

// The classic pictures of the standard shapes (the arrow for crDefault, crArrow and
// any shape without a picture of its own), drawn in code.
TCursorHandle standardCursorImage(TCursor cursor);

}  // namespace kiri
