// Fonts as the layout names them, and text drawing into 24-bit bitmaps.
//
// The layout asks for the faces of the original platform ("ＭＳ 明朝", ...). One
// table maps each of those family names to a free face that fontconfig can find;
// FreeType rasterises it. Text arrives here as UTF-8: story text is converted from
// CP932 at the edge, just before drawing.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace kiri {

class TBitmap;

struct TFont {
    std::string name = "ＭＳ Ｐゴシック";
    // Character height in pixels (the em size, without internal leading).
    int height = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColor color = clBlack;

    // A size given in points, at the 96 dpi of the original platform.
    void setSizePoints(int points);
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Pixels for a point size at 96 dpi, rounded as the platform's MulDiv rounds.
int pointsToPixels(int points);

// The file of the installed face that stands in for a layout family name, or an
// empty string when fontconfig finds nothing at all.
std::string fontFileFor(std::string_view familyName);

// Width and height of the cell that drawText fills for this text.
TSize textExtent(const TFont& font, std::string_view utf8);

// Draws text with its cell's top-left at (x, y), clipped to the bitmap. With
// `opaque` the cell is first filled with `background`, as text output with a
// solid brush does.
void drawText(TBitmap& target, int x, int y, std::string_view utf8, const TFont& font, bool opaque,
              TColor background);

}  // namespace kiri
