// Loading a cursor file for the screen's custom cursor list: an animated ".ani"
// file becomes the pictures a driver shows, one per step of its animation.
#pragma once

#include <string>

#include "platform/ani_cursor.h"
#include "platform/cursor.h"

namespace kiri {

// One frame per run of steps showing the same picture, each lasting as long as its
// steps together. The durations are whole milliseconds that add up, over every
// cycle, to the file's own timing: rounding never lets the animation drift. The
// hot spot is that of the first step's picture. A cursor whose steps all show one
// picture has one frame and does not animate.
TCursorHandle cursorImageOf(const TAniCursor& cursor);

// Loads a cursor file as the platform call did: a null handle, and no message,
// when the file cannot be opened or read.
TCursorHandle loadCursorFromFile(const std::string& fileName);

}  // namespace kiri
