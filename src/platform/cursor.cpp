/*
 * Draws the built-in cursor pictures from character art, resolves a cursor number to a picture,
 * and works out which frame of an animation is due. A positive number tries the screen's custom
 * list first and falls back to the arrow; zero and negative numbers, except crNone, go straight to
 * the standard pictures.
 */
#include "platform/cursor.h"

#include <array>
#include <string_view>

#include "platform/screen.h"

namespace kiri {

namespace {

// 'X' black, '.' white, ' ' transparent; the hotspot is the top-left pixel.
constexpr std::array<std::string_view, 19> kArrow = {
    "X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ",
    "X....X      ", "X.....X     ", "X......X    ", "X.......X   ", "X........X  ",
    "X.....XXXXX ", "X..X..X     ", "X.X X..X    ", "XX  X..X    ", "X    X..X   ",
    "     X..X   ", "      X..X  ", "      X..X  ", "       XX   ",
};

// The arrow with a small sheet under it, the classic look of dragging something.
constexpr std::array<std::string_view, 22> kDrag = {
    "X                ", "XX               ", "X.X              ", "X..X             ",
    "X...X            ", "X....X           ", "X.....X          ", "X......X         ",
    "X.......X        ", "X........X       ", "X.....XXXXX      ", "X..X..X          ",
    "X.X X..X         ", "XX  X..X         ", "X    X..X        ", "     X..X        ",
    "      X..XXXXXXXX", "      X..X.....X ", "       XX......X ", "       X.......X ",
    "       X.......X ", "       XXXXXXXXX ",
};

// The first row sets the width, and a shorter row counts as transparent to its right.
template <std::size_t N>
TCursorHandle fromArt(const std::array<std::string_view, N>& art) {
    auto image = std::make_shared<TCursorImage>();
    const int w = static_cast<int>(art[0].size());
    const int h = static_cast<int>(N);
    TCursorFrame frame;
    frame.image.setSize(w, h);
    // Alpha starts at 0 throughout, so the pixels skipped for spaces stay transparent.
    frame.alpha.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = x < static_cast<int>(art[y].size()) ? art[y][x] : ' ';
            if (c == ' ') continue;
            frame.image.canvas().setPixel(x, y, c == 'X' ? clBlack : clWhite);
            frame.alpha[static_cast<std::size_t>(y) * w + x] = 255;
        }
    }
    image->frames.push_back(std::move(frame));
    return image;
}

}  // namespace

TCursorHandle standardCursorImage(TCursor cursor) {
    // Both pictures are built on the first call and shared by later ones.
    static const TCursorHandle arrow = fromArt(kArrow);
    static const TCursorHandle drag = fromArt(kDrag);
    return cursor == crDrag ? drag : arrow;
}

void TScreen::setCustomCursor(TCursor index, TCursorHandle image) {
    // A null image removes the entry, so imageFor shows the arrow for that number again.
    if (image) {
        custom_[index] = std::move(image);
    } else {
        custom_.erase(index);
    }
}

TCursorHandle TScreen::customCursor(TCursor index) const {
    const auto it = custom_.find(index);
    return it == custom_.end() ? nullptr : it->second;
}

TCursorHandle TScreen::imageFor(TCursor cursor) const {
    if (cursor == crNone) return nullptr;
    if (cursor > 0) {
        if (TCursorHandle custom = customCursor(cursor)) return custom;
        return standardCursorImage(crArrow);
    }
    return standardCursorImage(cursor);
}

// With frames of 100 and 50 ms, frame 0 begun at 0 and now at 420 ms, two whole cycles move the
// start to 300, then frame 0 ends at 400 and frame 1 is returned with that start. Skipping whole
// cycles leaves the frame index alone, because a full cycle ends on the frame where it began.
std::size_t cursorFrameAt(const TCursorImage& image, std::size_t frame, TMicros& frameStart,
                          TMicros now) {
    TMicros cycle = 0;
    for (const TCursorFrame& f : image.frames) cycle += millis(f.durationMs);
    // A still picture has no duration, and an empty list adds up to 0 too. Going on would divide
    // by zero.
    if (cycle <= 0) return frame;
    if (now - frameStart >= cycle) frameStart += (now - frameStart) / cycle * cycle;
    while (now - frameStart >= millis(image.frames[frame].durationMs)) {
        frameStart += millis(image.frames[frame].durationMs);
        frame = (frame + 1) % image.frames.size();
    }
    return frame;
}

}  // namespace kiri
