// TAniCursor: an animated pointer read from a Windows ".ani" file, by our own reader.
//
// The file is a RIFF "ACON" form: an "anih" header (frame and step counts, the
// default rate), optional "rate" (jiffies per step) and "seq " (frame per step)
// tables, and a "LIST" "fram" whose "icon" chunks each hold a complete ICO or CUR
// file. Cursor files are read from the data folder like any other untrusted input:
// every size is checked against its parent chunk and the file before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kiri {

// The file's unit of time: a jiffy is 1/60 s.
constexpr int kJiffiesPerSecond = 60;

// Largest frame and step counts the reader accepts.
constexpr int kMaxAniFrames = 256;
constexpr int kMaxAniSteps = 4096;
// Longest single step, jiffies (about 77 hours; keeps every sum in range).
constexpr std::int64_t kMaxAniStepJiffies = 1 << 24;

// One picture of a cursor, top row first.
struct TAniFrame {
    int width = 0;
    int height = 0;
    TPoint hotSpot;
    // Four bytes a pixel: blue, green, red, alpha (0 where the screen shows through).
    std::vector<std::uint8_t> bgra;
    // The picture's AND mask, one byte a pixel: 1 where the screen shows through,
    // or is inverted where the colour is not black (a monochrome cursor's trick).
    std::vector<std::uint8_t> mask;
};

struct TAniStep {
    int frame = 0;
    int jiffies = 1;
    friend bool operator==(const TAniStep&, const TAniStep&) = default;
};

struct TAniCursor {
    std::vector<TAniFrame> frames;
    // The animation, repeated forever: which frame shows, and for how long.
    std::vector<TAniStep> steps;

    // The step showing `ms` milliseconds after the cursor appeared.
    std::size_t stepAt(std::int64_t ms) const;
    // The first time after `ms` (milliseconds since the cursor appeared) at which a
    // different frame shows, or -1 when the picture never changes: a cursor that
    // does not move needs no wake-ups.
    std::int64_t nextChangeAt(std::int64_t ms) const;
    // Length of one pass through the steps, jiffies.
    std::int64_t cycleJiffies() const;
};

// Reads a whole ".ani" file. Throws EPlatformError on anything malformed,
// truncated or unsupported.
TAniCursor parseAniCursor(std::span<const std::uint8_t> file);

// Loads a cursor file, or gives a null cursor when the file cannot be opened or
// read, like the platform call it stands in for: no message, no exception.
std::shared_ptr<const TAniCursor> loadAniCursor(const std::string& fileName);

}  // namespace kiri
