/*
 * Turns cursor images into SDL cursors and keeps the right one showing. show() takes a new image
 * and starts at frame 0, advance() picks the frame due, and both go through showFrame(), which
 * makes a frame's cursor when it is first needed. cursors_ has one slot per frame of image_ while
 * the pointer shows, and is emptied when it hides.
 */
#include "frontend/sdl/sdl_cursor.h"

namespace kiri {

SDL_Cursor* makeSdlCursor(const TCursorImage& image, std::size_t frame, int scale) {
    const TCursorFrame& f = image.frames[frame];
    const int w = f.image.width();
    const int h = f.image.height();
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, w * scale, h * scale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    for (int y = 0; y < h * scale; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        const std::uint8_t* row = f.image.scanLine(y / scale);
        for (int x = 0; x < w * scale; ++x) {
            const int sx = x / scale;
            // Alpha is one byte a pixel, colour three in the order blue, green, red. At scale 2
            // and width 32, x = 5, y = 3 reads source pixel (2, 1), alpha index 34. A pixel
            // without an alpha entry is opaque.
            const std::size_t at = static_cast<std::size_t>(y / scale) * w + sx;
            const Uint32 alpha = at < f.alpha.size() ? f.alpha[at] : 255;
            out[x] = alpha << 24 | Uint32{row[sx * 3 + 2]} << 16 | Uint32{row[sx * 3 + 1]} << 8 |
                     row[sx * 3];
        }
    }
    SDL_Cursor* cursor =
        SDL_CreateColorCursor(surface, image.hotspot.x * scale, image.hotspot.y * scale);
    SDL_FreeSurface(surface);
    return cursor;
}

TSdlCursor::~TSdlCursor() {
    release();
}

void TSdlCursor::release() {
    for (SDL_Cursor* cursor : cursors_)
        if (cursor != nullptr) SDL_FreeCursor(cursor);
    cursors_.clear();
}

void TSdlCursor::show(const TCursorHandle& image, TMicros now) {
    // At the start image_ is null though the pointer is still visible, so a first null must get
    // past this test to hide it.
    if (image == image_ && (image != nullptr || hidden_)) return;
    if (image == nullptr || image->frames.empty()) {
        SDL_ShowCursor(SDL_DISABLE);
        hidden_ = true;
        release();
        image_ = image;
        return;
    }
    if (hidden_) SDL_ShowCursor(SDL_ENABLE);
    hidden_ = false;
    // The old pictures go only once the new one shows.
    std::vector<SDL_Cursor*> old;
    old.swap(cursors_);
    image_ = image;
    cursors_.assign(image_->frames.size(), nullptr);
    frameStart_ = now;
    showFrame(0);
    for (SDL_Cursor* cursor : old)
        if (cursor != nullptr) SDL_FreeCursor(cursor);
}

void TSdlCursor::setScale(int scale) {
    scale = std::max(scale, 1);
    if (scale == scale_) return;
    scale_ = scale;
    if (image_ == nullptr || hidden_) return;
    std::vector<SDL_Cursor*> old;
    old.swap(cursors_);
    // The cursors are remade as needed, but frame_ and frameStart_ stay, so the animation does not
    // start over.
    cursors_.assign(image_->frames.size(), nullptr);
    showFrame(frame_);
    for (SDL_Cursor* cursor : old)
        if (cursor != nullptr) SDL_FreeCursor(cursor);
}

void TSdlCursor::showFrame(std::size_t frame) {
    frame_ = frame;
    // If SDL cannot make the cursor, the slot stays null and is tried again the next time this
    // frame is shown.
    if (cursors_[frame] == nullptr) cursors_[frame] = makeSdlCursor(*image_, frame, scale_);
    if (cursors_[frame] != nullptr) SDL_SetCursor(cursors_[frame]);
}

void TSdlCursor::advance(TMicros now) {
    if (image_ == nullptr || hidden_ || image_->frames.size() < 2) return;
    const std::size_t frame = cursorFrameAt(*image_, frame_, frameStart_, now);
    if (frame != frame_) showFrame(frame);
}

std::optional<TMicros> TSdlCursor::nextDeadline() const {
    // Outside the windows no wake-up is asked for, yet advance() still steps the animation
    // whenever it is called.
    if (!inside_ || image_ == nullptr || hidden_ || image_->frames.size() < 2) return std::nullopt;
    return frameStart_ + millis(image_->frames[frame_].durationMs);
}

}  // namespace kiri
