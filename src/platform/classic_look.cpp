/*
 * Draws edges, captions and the menu arrow straight into a bitmap with solid fills and clipped
 * text. An edge is one ring, or two with the second a pixel further in, and the choice of colours
 * makes it look raised, pushed or sunken. drawCaption parses the mnemonic and hands the result to
 * drawPlainCaption, once for normal text and twice for disabled. Nothing is remembered between
 * calls: the caller supplies the clip and the scratch bitmap.
 */
#include "platform/classic_look.h"

#include "platform/mnemonic.h"
#include "platform/raster.h"
#include "platform/system_colors.h"

namespace kiri {

namespace {

void hLine(TBitmap& t, int x1, int x2, int y, TColor c, const TRect& clip) {
    fillSolid(t, {x1, y, x2, y + 1}, c, clip);
}

void vLine(TBitmap& t, int x, int y1, int y2, TColor c, const TRect& clip) {
    fillSolid(t, {x, y1, x + 1, y2}, c, clip);
}

// One ring of an edge: top and left in `light`, bottom and right in `dark`.
void ring(TBitmap& t, const TRect& r, TColor light, TColor dark, const TRect& clip) {
    // An edge two pixels wide leaves an inset of zero width, so the inner ring simply draws
    // nothing.
    if (r.empty()) return;
    // The light lines stop one pixel short, which leaves the top-right and bottom-left corners
    // dark. For {0, 0, 4, 4} the top covers x 0 to 2 and the bottom x 0 to 3.
    hLine(t, r.left, r.right - 1, r.top, light, clip);
    vLine(t, r.left, r.top, r.bottom - 1, light, clip);
    hLine(t, r.left, r.right, r.bottom - 1, dark, clip);
    vLine(t, r.right - 1, r.top, r.bottom - 1, dark, clip);
}

TRect inset(const TRect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

void drawPlainCaption(TBitmap& target, const TRect& clip, int x, int y, const TMnemonicText& text,
                      const TFont& font, TBitmap& scratch) {
    if (text.markEnd <= text.markStart) {
        drawTextClipped(target, clip, x, y, text.text, font, scratch);
        return;
    }
    // Three pieces, so the underline runs under the marked character only.
    const std::string_view all(text.text);
    // The mark's limits are byte offsets into the parsed text and must lie within it, as substr
    // throws when its start is past the end.
    const std::string_view before = all.substr(0, text.markStart);
    const std::string_view mark = all.substr(text.markStart, text.markEnd - text.markStart);
    const std::string_view after = all.substr(text.markEnd);
    TFont underlined = font;
    underlined.underline = true;
    // Each piece starts where the measured width of the one before it ends.
    const int markX = x + textExtent(font, before).cx;
    drawTextClipped(target, clip, x, y, before, font, scratch);
    drawTextClipped(target, clip, markX, y, mark, underlined, scratch);
    drawTextClipped(target, clip, markX + textExtent(font, mark).cx, y, after, font, scratch);
}

}  // namespace

void drawButtonEdge(TBitmap& target, const TRect& r, const TRect& clip) {
    ring(target, r, clBtnHighlight, cl3DDkShadow, clip);
    ring(target, inset(r, 1), clBtnFace, clBtnShadow, clip);
}

void drawPushedButtonEdge(TBitmap& target, const TRect& r, const TRect& clip) {
    ring(target, r, cl3DDkShadow, cl3DDkShadow, clip);
    ring(target, inset(r, 1), clBtnShadow, clBtnShadow, clip);
}

void drawRaisedEdge(TBitmap& target, const TRect& r, const TRect& clip) {
    ring(target, r, clBtnFace, cl3DDkShadow, clip);
    ring(target, inset(r, 1), clBtnHighlight, clBtnShadow, clip);
}

void drawThinSunkenEdge(TBitmap& target, const TRect& r, const TRect& clip) {
    ring(target, r, clBtnShadow, clBtnHighlight, clip);
}

void drawFrame(TBitmap& target, const TRect& r, TColor color, const TRect& clip) {
    ring(target, r, color, color, clip);
}

TSize captionExtent(std::string_view caption, const TFont& font) {
    // Measures the parsed text, the same text drawCaption draws, so callers can centre by this
    // size.
    return textExtent(font, parseMnemonic(caption).text);
}

void drawCaption(TBitmap& target, const TRect& clip, int x, int y, std::string_view caption,
                 const TFont& font, TTextState state, TBitmap& scratch) {
    const TMnemonicText text = parseMnemonic(caption);
    if (state == TTextState::Disabled) {
        TFont shadow = font;
        shadow.color = clBtnHighlight;
        // The shadow goes first, one pixel down and right, so that the grey text covers it where
        // they overlap.
        drawPlainCaption(target, clip, x + 1, y + 1, text, shadow, scratch);
        TFont grey = font;
        grey.color = clGrayText;
        drawPlainCaption(target, clip, x, y, text, grey, scratch);
        return;
    }
    drawPlainCaption(target, clip, x, y, text, font, scratch);
}

void drawSubmenuArrow(TBitmap& target, TPoint c, TColor color, const TRect& clip) {
    // Four columns from x - 2 to x + 1, with heights 7, 5, 3 and 1, each centred on c.y.
    for (int i = 0; i < 4; ++i) vLine(target, c.x - 2 + i, c.y - 3 + i, c.y + 4 - i, color, clip);
}

}  // namespace kiri
