// Arbitrary bytes into the animated cursor reader. A file it refuses must be
// refused with the platform's error and nothing else; a cursor it takes must hold
// together: every step names a frame, every frame has all its pixels and its hot
// spot on the picture, and the animation clock answers for any time.
#include <cstdint>
#include <cstdlib>

#include "platform/ani_cursor.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiri::TAniCursor cursor;
    try {
        cursor = kiri::parseAniCursor({data, size});
    } catch (const kiri::EPlatformError&) {
        return 0;
    }
    if (cursor.frames.empty() || cursor.steps.empty()) std::abort();
    for (const kiri::TAniStep& step : cursor.steps)
        if (step.frame < 0 || static_cast<std::size_t>(step.frame) >= cursor.frames.size() ||
            step.jiffies <= 0)
            std::abort();
    for (const kiri::TAniFrame& frame : cursor.frames) {
        const auto pixels = static_cast<std::size_t>(frame.width) * frame.height;
        if (frame.width <= 0 || frame.height <= 0 || frame.bgra.size() != pixels * 4 ||
            frame.mask.size() != pixels || frame.hotSpot.x < 0 || frame.hotSpot.y < 0 ||
            frame.hotSpot.x >= frame.width || frame.hotSpot.y >= frame.height)
            std::abort();
    }
    for (std::int64_t ms : {0, 17, 1000, 123456789}) {
        if (cursor.stepAt(ms) >= cursor.steps.size()) std::abort();
        const std::int64_t next = cursor.nextChangeAt(ms);
        if (next != -1 && (next <= ms || cursor.steps[cursor.stepAt(next)].frame ==
                                             cursor.steps[cursor.stepAt(ms)].frame))
            std::abort();
    }
    return 0;
}
