// TWebCanvas: the <canvas> of one visible form on the page.
//
// The canvas holds the form's frame at one canvas pixel per frame pixel; the
// page scales it by a whole number of device pixels with `image-rendering:
// pixelated`, so the game's pixels stay crisp squares. A new frame goes to the
// canvas only when it differs, and then only the rectangle that changed: a
// blinking mark costs a mark's pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/web/web_page.h"
#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiri {

class TForm;

class TWebCanvas {
public:
    TWebCanvas(TForm& form, int id);
    ~TWebCanvas();
    TWebCanvas(const TWebCanvas&) = delete;
    TWebCanvas& operator=(const TWebCanvas&) = delete;

    TForm& form() const { return form_; }
    int id() const { return id_; }

    // Sends what differs of `frame` from the last frame sent; it differs only
    // inside `changed`.
    void present(const TBitmap& frame, const TRect& changed);
    bool shown() const { return !last_.empty(); }
    // Moves the element where `placement` says, when that changed; the caption
    // follows the form's.
    void place(const TPlacement& placement);
    const TPlacement& placement() const { return placement_; }

    // Whether a page point lies over the frame.
    bool contains(double x, double y) const;
    // A page point as a frame pixel; points beyond the frame map beyond its edges.
    TPoint toFrame(double x, double y) const;
    // A frame rectangle in page coordinates.
    void toPage(const TRect& frameRect, double& left, double& top, double& width,
                double& height) const;

private:
    void send(const TBitmap& frame, const TRect& part);

    TForm& form_;
    int id_;
    TBitmap last_;
    TPlacement placement_;
    bool placed_ = false;
    std::string caption_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace kiri
