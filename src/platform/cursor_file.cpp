/*
 * Converts a parsed animated cursor into the frames that cursorFrameAt steps through. Runs of
 * steps with the same picture are merged, their jiffies become milliseconds, and each picture is
 * split into colour and alpha.
 */
#include "platform/cursor_file.h"

namespace kiri {

namespace {

// Each 4-byte source pixel gives three colour bytes in the same order and one alpha byte. The
// loops write every pixel, which the uninitialized bitmap relies on.
TCursorFrame pictureOf(const TAniFrame& frame) {
    TCursorFrame out;
    out.image = TBitmap::uninitialized(frame.width, frame.height);
    out.alpha.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = out.image.scanLine(y);
        for (int x = 0; x < frame.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * frame.width + x;
            const std::uint8_t* bgra = frame.bgra.data() + at * 4;
            row[x * 3] = bgra[0];
            row[x * 3 + 1] = bgra[1];
            row[x * 3 + 2] = bgra[2];
            out.alpha[at] = bgra[3];
        }
    }
    return out;
}

// Milliseconds from the start of a cycle to a point `jiffies` into it.
std::int64_t millisAt(std::int64_t jiffies) {
    return (jiffies * 1000 + kJiffiesPerSecond / 2) / kJiffiesPerSecond;
}

}  // namespace

TCursorHandle cursorImageOf(const TAniCursor& cursor) {
    auto image = std::make_shared<TCursorImage>();
    // Without steps the result is an image with no frames, not a null handle, and the front()
    // calls below would have nothing to read.
    if (cursor.steps.empty()) return image;
    const auto& first = cursor.frames[static_cast<std::size_t>(cursor.steps.front().frame)];
    image->hotspot = first.hotSpot;

    std::int64_t elapsed = 0;
    for (std::size_t i = 0; i < cursor.steps.size();) {
        const int picture = cursor.steps[i].frame;
        const std::int64_t start = elapsed;
        for (; i < cursor.steps.size() && cursor.steps[i].frame == picture; ++i)
            elapsed += cursor.steps[i].jiffies;
        TCursorFrame frame = pictureOf(cursor.frames[static_cast<std::size_t>(picture)]);
        // Both ends of the run are rounded, not its length, so errors do not add up. At 60 jiffies
        // a second, three one-jiffy runs end at 17, 33 and 50 ms and last 17, 16 and 17.
        frame.durationMs = static_cast<int>(millisAt(elapsed) - millisAt(start));
        image->frames.push_back(std::move(frame));
    }
    // The last run and the first run show the same picture when the cycle wraps
    // into it: they are one frame on screen.
    if (image->frames.size() > 1 && cursor.steps.back().frame == cursor.steps.front().frame) {
        image->frames.front().durationMs += image->frames.back().durationMs;
        image->frames.pop_back();
    }
    // A zero duration makes cursorFrameAt return at once for a picture that never changes.
    if (image->frames.size() == 1) image->frames.front().durationMs = 0;
    return image;
}

TCursorHandle loadCursorFromFile(const std::string& fileName) {
    const std::shared_ptr<const TAniCursor> cursor = loadAniCursor(fileName);
    return cursor ? cursorImageOf(*cursor) : nullptr;
}

}  // namespace kiri
