/*
 * Shows the game's mouse pointer on the page and steps its animation. A picture is sent with its
 * pixels once per image, frame and scale, under a number of its own; later showings send just that
 * number. show() picks the image and starts at frame 0, and the caller then uses nextDeadline() to
 * know when advance() is due.
 */
#include "frontend/web/web_cursor.h"

#include <cstdint>
#include <vector>

#include "frontend/web/web_page.h"

namespace kiri {

void TWebCursor::show(const TCursorHandle& image, int scale, TMicros now) {
    // An unchanged image returns early so its animation does not restart; a null image still goes
    // on until the pointer has been hidden.
    if (image == image_ && scale == scale_ && (image != nullptr || hidden_)) return;
    image_ = image;
    scale_ = scale;
    if (image == nullptr || image->frames.empty()) {
        hidden_ = true;
        kiri_pointer_picture(0, nullptr, 0, 0, 0, 0);
        return;
    }
    hidden_ = false;
    // Pictures are keyed by the image's address, so a handle is kept to stop another image from
    // reusing that address.
    held_.emplace(image.get(), image);
    frameStart_ = now;
    showFrame(0);
}

void TWebCursor::showFrame(std::size_t frame) {
    frame_ = frame;
    const auto key = std::make_tuple(image_.get(), frame, scale_);
    const auto it = keys_.find(key);
    if (it != keys_.end()) {
        kiri_pointer_picture(it->second, nullptr, 0, 0, 0, 0);
        return;
    }
    // Numbers start at 1 because 0 hides the pointer. They come from the map's size, so removing
    // an entry would hand out a number twice.
    const int id = static_cast<int>(keys_.size()) + 1;
    keys_.emplace(key, id);
    const TCursorFrame& f = image_->frames[frame];
    const int w = f.image.width() * scale_;
    const int h = f.image.height() * scale_;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = f.image.scanLine(y / scale_);
        for (int x = 0; x < w; ++x) {
            // Whole division repeats pixels: at scale 2, columns 0 and 1 read source column 0, and
            // 2 and 3 read column 1.
            const int sx = x / scale_;
            const std::size_t at = static_cast<std::size_t>(y / scale_) * f.image.width() + sx;
            std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            out[0] = row[sx * 3 + 2];
            out[1] = row[sx * 3 + 1];
            out[2] = row[sx * 3];
            // Pixels without an alpha entry are opaque.
            out[3] = at < f.alpha.size() ? f.alpha[at] : 255;
        }
    }
    kiri_pointer_picture(id, rgba.data(), w, h, image_->hotspot.x * scale_,
                         image_->hotspot.y * scale_);
}

void TWebCursor::advance(TMicros now) {
    if (image_ == nullptr || hidden_ || image_->frames.size() < 2) return;
    const std::size_t frame = cursorFrameAt(*image_, frame_, frameStart_, now);
    if (frame != frame_) showFrame(frame);
}

std::optional<TMicros> TWebCursor::nextDeadline() const {
    if (image_ == nullptr || hidden_ || image_->frames.size() < 2) return std::nullopt;
    return frameStart_ + millis(image_->frames[frame_].durationMs);
}

}  // namespace kiri
