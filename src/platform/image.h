// TImage: shows its picture with the picture's top-left at the control's top-left,
// never scaled; a picture smaller than the control leaves the rest showing what lies
// beneath. Its canvas draws into the picture.
//
// picture() and canvas() mark the control for repainting when taken for writing, so
// take them from the control each time rather than keeping a reference across
// handler calls.
#pragma once

#include "platform/bitmap.h"
#include "platform/control.h"

namespace kiri {

class TImage : public TControl {
public:
    TImage(TForm& owner, std::string name);

    TBitmap& picture();
    const TBitmap& picture() const { return picture_; }
    // The picture's canvas; an empty picture first becomes a white bitmap of the
    // control's size.
    TCanvas& canvas();

    void paint(TPaintContext& ctx) const override;

protected:
    // A picture follows the control's size, keeping the pixels that still fit.
    void resized() override;

private:
    TBitmap picture_;
};

}  // namespace kiri
