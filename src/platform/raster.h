// Pixel work of the compositor and the controls' painting: solid fills, unscaled
// copies and text, each clipped to a rectangle of the target.
#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiri {

TRect intersect(const TRect& a, const TRect& b);
TRect offsetRect(const TRect& r, int dx, int dy);
// The smallest rectangle holding both; an empty one adds nothing.
TRect unite(const TRect& a, const TRect& b);

void fillSolid(TBitmap& target, const TRect& r, TColor color, const TRect& clip);
// Copies `src` with its top-left at `at`, unscaled, clipped to `clip`.
void blit(TBitmap& target, TPoint at, const TBitmap& src, const TRect& clip);
// Text with its cell's top-left at (x, y), without a background, clipped to `clip`.
// `scratch` is reused between calls.
void drawTextClipped(TBitmap& target, const TRect& clip, int x, int y, std::string_view utf8,
                     const TFont& font, TBitmap& scratch);

}  // namespace kiri
