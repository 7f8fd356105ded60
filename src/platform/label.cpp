/*
 * Setters store the new value, refit the label where the text's size may have changed, and ask for
 * a repaint. Painting works only from the stored fields and the context it is given.
 */
#include "platform/label.h"

#include "platform/raster.h"

namespace kiri {

TLabel::TLabel(TForm& owner, std::string name) : TControl(owner, std::move(name)) {
    setBounds(0, 0, 0, 0);
    fitText();
}

void TLabel::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    fitText();
    invalidate();
}

void TLabel::setFont(const TFont& font) {
    if (font == font_) return;
    font_ = font;
    fitText();
    invalidate();
}

void TLabel::setColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    invalidate();
}

void TLabel::setTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    invalidate();
}

// Switching this off leaves the label at its last fitted size, because fitText then returns before
// touching the bounds.
void TLabel::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fitText();
}

void TLabel::fitText() {
    if (!autoSize_) return;
    // An empty caption keeps the height of one line, as the platform's labels do.
    const TSize ext = textExtent(font_, caption_.empty() ? std::string_view(" ") : caption_);
    setBounds(left(), top(), caption_.empty() ? 0 : ext.cx, ext.cy);
}

void TLabel::paint(TPaintContext& ctx) const {
    // Only the part of the label inside the clip is drawn, but the text still starts at ctx.at, so
    // a partial repaint puts the glyphs where a full one would.
    const TRect shown =
        intersect(ctx.clip, {ctx.at.x, ctx.at.y, ctx.at.x + width(), ctx.at.y + height()});
    if (!transparent_) fillSolid(ctx.target, shown, color_, shown);
    drawTextClipped(ctx.target, shown, ctx.at.x, ctx.at.y, caption_, font_, ctx.scratch);
}

}  // namespace kiri
