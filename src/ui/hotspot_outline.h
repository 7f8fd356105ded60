// THotspotOutline: the hotspot hint. Over the scene it outlines every region of
// the hotspot mask whose colour is one of the mask palette's, the places where
// some action gets an answer. It draws only the outline into the frame, so the
// scene's own picture never changes and hiding it shows the scene as it was; it
// takes no mouse, so clicks reach the scene beneath.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/control.h"

namespace kiri {

class THotspotOutline : public TControl {
public:
    // The outline's two lines: a light one on the region's edge, a dark one inside
    // it, so it shows on light and dark scenes alike.
    static constexpr TColor kEdgeColor = rgb(0xFF, 0xF0, 0x40);
    static constexpr TColor kInnerColor = clBlack;

    THotspotOutline(TForm& owner, std::string name);

    // Traces the regions of `mask` (its top-left at the control's) and shows them.
    void showFor(const TBitmap& mask);
    // Whether the outline covers the control's pixel (x, y).
    bool outlines(int x, int y) const;

    void paint(TPaintContext& ctx) const override;

private:
    // A run of outline pixels on one row, x from `left` up to `right`.
    struct TRun {
        std::int16_t y;
        std::int16_t left;
        std::int16_t right;
        bool edge;  // the region's edge, or the line inside it
    };
    std::vector<TRun> runs_;
};

}  // namespace kiri
