// TWebCursor: the pointer's picture over the game's windows. It shows the cursor
// image the application asks for (null hides the pointer), as big as the game's
// pixels are on the page, and steps an animated one through its frames at their
// own durations. It asks for a wake-up only for the next frame of an animation
// that shows, so a still pointer costs nothing.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "platform/clock.h"
#include "platform/cursor.h"

namespace kiri {

class TWebCursor {
public:
    // Shows `image` from `now` on, each of its pixels `scale` CSS pixels wide; the
    // same image at the same scale again changes nothing, so its animation runs on
    // undisturbed.
    void show(const TCursorHandle& image, int scale, TMicros now);
    // Moves an animation on to the frame due at `now`.
    void advance(TMicros now);
    // When the picture changes next, or nothing.
    std::optional<TMicros> nextDeadline() const;

private:
    void showFrame(std::size_t frame);

    TCursorHandle image_;
    bool hidden_ = false;
    int scale_ = 1;
    std::size_t frame_ = 0;
    TMicros frameStart_ = 0;
    // The pictures the page keeps, by image, frame and scale; the images are held
    // so that an address is never reused for another picture.
    std::map<std::tuple<const TCursorImage*, std::size_t, int>, int> keys_;
    std::map<const TCursorImage*, TCursorHandle> held_;
};

}  // namespace kiri
