/*
 * Paints one step of a blinds wipe, keeping no state between calls: the caller supplies the
 * growing stripe width.
 */
#include "scene/stripes.h"

namespace kiri {

namespace {

constexpr int kColumn = 10;

}  // namespace

void revealByStripes(const TBitmap& source, TCanvas& target, int width, int height, int w) {
    for (int x = 0; x < width; x += kColumn) {
        // Only x is held below width: at width 25 and w 10 the last stripe spans 20 to 30.
        const TRect stripe{x, 0, x + w, height};
        target.copyRect(stripe, source, stripe);
    }
}

void blackOutByStripes(TCanvas& target, int width, int height, int w) {
    // The target's brush stays black and solid afterwards.
    target.brush.color = clBlack;
    target.brush.style = TBrushStyle::Solid;
    for (int x = 0; x < width; x += kColumn) target.fillRect({x, 0, x + w, height});
}

}  // namespace kiri
