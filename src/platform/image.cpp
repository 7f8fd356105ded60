/*
 * Holds a bitmap that callers draw into, resizes it with the control and paints it clipped to the
 * control's bounds.
 */
#include "platform/image.h"

#include "platform/raster.h"

namespace kiri {

TImage::TImage(TForm& owner, std::string name) : TControl(owner, std::move(name)) {
    setBounds(0, 0, 105, 105);
}

TBitmap& TImage::picture() {
    invalidate();
    return picture_;
}

TCanvas& TImage::canvas() {
    invalidate();
    if (picture_.empty()) picture_.setSize(width(), height());
    return picture_.canvas();
}

void TImage::resized() {
    // An empty picture stays empty, so canvas() later creates it at the size the control has then.
    if (!picture_.empty()) picture_.setSize(width(), height());
}

void TImage::paint(TPaintContext& ctx) const {
    const TRect shown{ctx.at.x, ctx.at.y, ctx.at.x + width(), ctx.at.y + height()};
    blit(ctx.target, ctx.at, picture_, intersect(ctx.clip, shown));
}

}  // namespace kiri
