/*
 * Keeps one page canvas in step with a form's frame, place and caption, and converts between page
 * points and frame pixels. Each new frame is compared with a copy of the last one, and the
 * differing rectangle is turned into RGBA and painted. The stored placement drives the point
 * conversions, so place() has to come before they mean anything. The id names the canvas in each
 * call to the page, from opening to closing.
 */
#include "frontend/web/web_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/form.h"

namespace kiri {

TWebCanvas::TWebCanvas(TForm& form, int id) : form_(form), id_(id) {
    kiri_canvas_open(id_);
}

TWebCanvas::~TWebCanvas() {
    kiri_canvas_close(id_);
}

void TWebCanvas::present(const TBitmap& frame, const TRect& changed) {
    if (frame.empty()) return;
    // The first frame also lands here, since nothing has been kept yet; a new size leaves no old
    // pixels to compare with.
    if (last_.width() != frame.width() || last_.height() != frame.height()) {
        last_ = frame;
        send(frame, {0, 0, frame.width(), frame.height()});
        return;
    }
    const TRect part = changedRect(frame, last_, changed);
    if (part.empty()) return;
    // Only this part is copied, which is enough to make last_ equal to the whole new frame again.
    for (int y = part.top; y < part.bottom; ++y)
        std::memcpy(last_.scanLine(y) + part.left * 3, frame.scanLine(y) + part.left * 3,
                    static_cast<std::size_t>(part.width()) * 3);
    send(frame, part);
}

void TWebCanvas::send(const TBitmap& frame, const TRect& part) {
    const int w = part.width();
    const int h = part.height();
    rgba_.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* out = rgba_.data();
    for (int y = part.top; y < part.bottom; ++y) {
        const std::uint8_t* bgr = frame.scanLine(y) + part.left * 3;
        for (int x = 0; x < w; ++x, bgr += 3, out += 4) {
            // Frames hold blue, green, red in three bytes; the canvas takes red, green, blue and
            // an alpha, here fully opaque.
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
            out[3] = 255;
        }
    }
    kiri_canvas_paint(id_, rgba_.data(), part.left, part.top, w, h);
}

void TWebCanvas::place(const TPlacement& placement) {
    if (!placed_ || placement != placement_) {
        placement_ = placement;
        kiri_canvas_place(id_, placement.frameWidth, placement.frameHeight, placement.left,
                          placement.top, placement.width, placement.height, placement.layer,
                          placement.framed ? 1 : 0);
    }
    // The caption after the place: the page names itself after the main window's.
    if (!placed_ || caption_ != form_.caption()) {
        caption_ = form_.caption();
        kiri_canvas_caption(id_, caption_.c_str());
    }
    placed_ = true;
}

bool TWebCanvas::contains(double x, double y) const {
    const TPlacement& p = placement_;
    // The right and bottom edges are outside: at left 10 and width 100, x = 109.5 is over the
    // frame and 110 is not.
    return placed_ && x >= p.left && y >= p.top && x < p.left + p.width && y < p.top + p.height;
}

TPoint TWebCanvas::toFrame(double x, double y) const {
    const TPlacement& p = placement_;
    if (p.width <= 0 || p.height <= 0) return {static_cast<int>(x), static_cast<int>(y)};
    // Rounded down rather than cut toward zero: half a pixel left of the frame must give -1, not
    // column 0.
    return {static_cast<int>(std::floor((x - p.left) * p.frameWidth / p.width)),
            static_cast<int>(std::floor((y - p.top) * p.frameHeight / p.height))};
}

void TWebCanvas::toPage(const TRect& r, double& left, double& top, double& width,
                        double& height) const {
    const TPlacement& p = placement_;
    // A frame without a size would divide by zero, so it counts as unscaled.
    const double sx = p.frameWidth > 0 ? p.width / p.frameWidth : 1;
    const double sy = p.frameHeight > 0 ? p.height / p.frameHeight : 1;
    left = p.left + r.left * sx;
    top = p.top + r.top * sy;
    width = r.width() * sx;
    height = r.height() * sy;
}

}  // namespace kiri
