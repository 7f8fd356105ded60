#include "ui/hotspot_outline.h"

#include "interaction/mask_palette.h"
#include "platform/raster.h"

namespace kiri {

namespace {

// How far into its region a pixel lies: 1 on the edge (a neighbour beside it, or
// the mask's border, is not of its colour), 2 one pixel further in, 0 deeper in
// or outside every region.
int ringOf(const TCanvas& mask, int x, int y, TColor c) {
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int ring = 1; ring <= 2; ++ring)
        for (const auto& step : kSteps)
            if (mask.pixel(x + step[0] * ring, y + step[1] * ring) != c) return ring;
    return 0;
}

}  // namespace

THotspotOutline::THotspotOutline(TForm& owner, std::string name)
    : TControl(owner, std::move(name)) {
    setVisible(false);
    setEnabled(false);
}

void THotspotOutline::showFor(const TBitmap& mask) {
    runs_.clear();
    const TCanvas& canvas = mask.canvas();
    const int width = std::min(mask.width(), this->width());
    const int height = std::min(mask.height(), this->height());
    // The palette is looked up once for each stretch of one colour.
    TColor last = clInvalid;
    bool answers = false;
    for (int y = 0; y < height; ++y) {
        int runStart = 0;
        int runRing = 0;
        for (int x = 0; x <= width; ++x) {
            int ring = 0;
            if (x < width) {
                const TColor c = canvas.pixel(x, y);
                if (c != last) {
                    last = c;
                    answers = findMaskColour(c) != nullptr;
                }
                if (answers) ring = ringOf(canvas, x, y, c);
            }
            if (ring == runRing) continue;
            if (runRing != 0)
                runs_.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(runStart),
                                 static_cast<std::int16_t>(x), runRing == 1});
            runStart = x;
            runRing = ring;
        }
    }
    show();
    invalidate();
}

bool THotspotOutline::outlines(int x, int y) const {
    for (const TRun& run : runs_)
        if (run.y == y && x >= run.left && x < run.right) return true;
    return false;
}

void THotspotOutline::paint(TPaintContext& ctx) const {
    for (const TRun& run : runs_)
        fillSolid(
            ctx.target,
            {ctx.at.x + run.left, ctx.at.y + run.y, ctx.at.x + run.right, ctx.at.y + run.y + 1},
            run.edge ? kEdgeColor : kInnerColor, ctx.clip);
}

}  // namespace kiri
