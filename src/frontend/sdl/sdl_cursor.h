// TSdlCursor: the pointer's picture. It shows the cursor image the application
// asks for (null hides the pointer) at the windows' scale, and steps an animated
// one through its frames at their own durations. It asks for a wake-up only for
// the next frame of an animation that shows, so a still pointer, or a pointer
// outside the game's windows, costs nothing.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/cursor.h"

namespace kiri {

class TSdlCursor {
public:
    explicit TSdlCursor(int scale) : scale_(std::max(scale, 1)) {}
    ~TSdlCursor();
    TSdlCursor(const TSdlCursor&) = delete;
    TSdlCursor& operator=(const TSdlCursor&) = delete;

    // Shows `image` from `now` on; the same image again changes nothing, so its
    // animation runs on undisturbed.
    void show(const TCursorHandle& image, TMicros now);
    // The windows' scale changed: the picture showing is made again at it.
    void setScale(int scale);
    // Whether the pointer is over one of the game's windows.
    void setPointerInside(bool inside) { inside_ = inside; }
    // Moves an animation on to the frame due at `now`.
    void advance(TMicros now);
    // When the picture changes next, or nothing: a still cursor, or one that is
    // not in sight.
    std::optional<TMicros> nextDeadline() const;

    // The frame showing, for tests.
    std::size_t frameIndex() const { return frame_; }

private:
    void release();
    void showFrame(std::size_t frame);

    int scale_;
    bool inside_ = true;
    TCursorHandle image_;
    bool hidden_ = false;
    // One SDL cursor per frame of image_, made as each is first shown.
    std::vector<SDL_Cursor*> cursors_;
    std::size_t frame_ = 0;
    TMicros frameStart_ = 0;
};

// The frame of `image`, scaled `scale` times, as an SDL cursor; null when SDL
// cannot make one.
SDL_Cursor* makeSdlCursor(const TCursorImage& image, std::size_t frame, int scale);

}  // namespace kiri
