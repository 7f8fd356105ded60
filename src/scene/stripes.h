// The blinds wipe: one step copies (or blacks out) a stripe at the left edge of
// every 10-pixel column. Called on successive steps with stripe widths 1 to 10,
// the stripes grow until, at width 10, the whole area has changed; each step costs
// one small copy or fill per column.
#pragma once

#include "platform/bitmap.h"

namespace kiri {

// Copies the stripes (x, 0)-(x + w, height) for x = 0, 10, 20, ... below `width`
// from `source` to the same place on `target`.
void revealByStripes(const TBitmap& source, TCanvas& target, int width, int height, int w);

// The same stripes of `target`, filled with black.
void blackOutByStripes(TCanvas& target, int width, int height, int w);

}  // namespace kiri
