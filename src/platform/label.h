// TLabel: a caption in its font and colour on its background colour. A transparent
// label draws only its text, so what lies under it shows; it still receives the
// mouse over its whole rectangle. With autoSize on the label takes the size of its
// text whenever the caption or the font changes.
#pragma once

#include "platform/control.h"
#include "platform/font.h"
#include "platform/system_colors.h"

namespace kiri {

class TLabel : public TControl {
public:
    TLabel(TForm& owner, std::string name);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    const TFont& font() const { return font_; }
    void setFont(const TFont& font);
    TColor color() const { return color_; }
    void setColor(TColor color);
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    void paint(TPaintContext& ctx) const override;

private:
    void fitText();

    std::string caption_;
    TFont font_;
    TColor color_ = clBtnFace;
    bool transparent_ = false;
    bool autoSize_ = true;
};

}  // namespace kiri
