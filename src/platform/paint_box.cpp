/*
 * Keeps drawn pixels in surface_, which gets its size and background on the first canvas() call;
 * before that, resized() and paint() do nothing.
 */
#include "platform/paint_box.h"

#include "platform/form.h"
#include "platform/raster.h"

namespace kiri {

TPaintBox::TPaintBox(TForm& owner, std::string name) : TControl(owner, std::move(name)) {
    setBounds(0, 0, 105, 105);
}

TCanvas& TPaintBox::canvas() {
    invalidate();
    if (!drawnOn_) {
        drawnOn_ = true;
        surface_.setSize(width(), height());
        fillSolid(surface_, {0, 0, width(), height()}, form().color(), {0, 0, width(), height()});
    }
    return surface_.canvas();
}

void TPaintBox::resized() {
    if (!drawnOn_) return;
    const int oldWidth = surface_.width();
    const int oldHeight = surface_.height();
    surface_.setSize(width(), height());
    // Pixels that were never drawn show the form's colour, like the rest.
    const TRect all{0, 0, width(), height()};
    // Growing from 100x100 to 120x130 fills the right strip at full height, then the bottom one
    // under the old width. On shrinking, the strips are empty or cut by `all`.
    fillSolid(surface_, {oldWidth, 0, width(), height()}, form().color(), all);
    fillSolid(surface_, {0, oldHeight, oldWidth, height()}, form().color(), all);
}

void TPaintBox::paint(TPaintContext& ctx) const {
    if (!drawnOn_) return;
    blit(ctx.target, ctx.at, surface_, ctx.clip);
}

}  // namespace kiri
