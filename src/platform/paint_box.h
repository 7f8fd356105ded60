// TPaintBox: a surface the game draws on through its canvas. It paints nothing of
// its own until first drawn on, so until then what lies under it shows; from then on
// it keeps what was drawn (starting from the form's colour), across frames and
// across changes of its size for the pixels that still fit.
#pragma once

#include "platform/bitmap.h"
#include "platform/control.h"

namespace kiri {

class TPaintBox : public TControl {
public:
    TPaintBox(TForm& owner, std::string name);

    TCanvas& canvas();

    void paint(TPaintContext& ctx) const override;

protected:
    void resized() override;

private:
    TBitmap surface_;
    bool drawnOn_ = false;
};

}  // namespace kiri
