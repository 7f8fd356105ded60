#include "scene/title.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/image.h"
#include "platform/image_pack.h"
#include "platform/label.h"

namespace kiri {

namespace {

constexpr TColor kTint = 0xFFAAAA;       // blue 255, green and red 170
constexpr TColor kBevelBlue = 0xFF8888;  // blue 255, green and red 136
constexpr TColor kBevelLight = 0xFFBBBB;
constexpr TColor kBevelShadow = 0x550000;  // blue 85

struct TBevelLine {
    TColor color;
    std::vector<TPoint> points;  // the last point is not painted
};

// The edges of the box, drawn in this order over the tint: a blue and a light line
// at the top and left and a dark one at the bottom and right outside, two blue
// frames, then dark at the top and left and light at the bottom and right inside,
// so the outer rim stands up and the window sinks in.
std::array<TBevelLine, 7> bevelLines(int w, int h) {
    return {{
        {kBevelBlue, {{0, h - 1}, {0, 0}, {w, 0}}},
        {kBevelLight, {{1, h - 2}, {1, 1}, {w - 1, 1}}},
        {kBevelShadow, {{1, h - 1}, {w - 1, h - 1}, {w - 1, 0}}},
        {kBevelBlue, {{2, 2}, {2, h - 2}, {w - 2, h - 2}, {w - 2, 2}, {2, 2}}},
        {kBevelBlue, {{3, 3}, {3, h - 3}, {w - 3, h - 3}, {w - 3, 3}, {3, 3}}},
        {clBlack, {{4, h - 4}, {4, 4}, {w - 4, 4}}},
        {kBevelLight, {{5, h - 4}, {w - 4, h - 4}, {w - 4, 3}}},
    }};
}

void setCaptionColor(TLabel& label, TColor color) {
    TFont font = label.font();
    font.color = color;
    label.setFont(font);
}

}  // namespace

void drawTitleBox(TCanvas& box, int w, int h, const TBitmap& screen, int left, int top) {
    box.copyRect({0, 0, w, h}, screen, {left, top, left + w, top + h});
    // The tint keeps only what the colour lets through: pixel AND colour.
    box.brush.color = kTint;
    box.brush.style = TBrushStyle::Solid;
    box.pen.color = kTint;
    box.pen.mode = TPenMode::Mask;
    box.rectangle(5, 5, w - 4, h - 4);
    box.pen.mode = TPenMode::Copy;
    for (const TBevelLine& line : bevelLines(w, h)) {
        box.pen.color = line.color;
        box.polyline(line.points);
    }
}

void showTitle(const TTitleControls& c, TSceneGlobals& sc, const std::string& dataDir,
               const TLoadRunner& tryLoad) {
    tryLoad([&] {
        TImagePackReader pack(dataDir + "t13.dat");
        pack.readNext(sc.hotspotMask);
        c.Image3.canvas().draw(0, 0, sc.hotspotMask);
        c.Image2.canvas().draw(0, 0, sc.hotspotMask);
    });
    TImage& box = c.Image5;
    drawTitleBox(box.canvas(), box.width(), box.height(), std::as_const(c.Image2).picture(),
                 box.left(), box.top());
    box.show();
    c.openl1.setCaption("初めから");
    c.openl2.setCaption("続きから");
    c.openl1.show();
    c.openl2.show();
}

void toggleTitleBox(const TTitleControls& c) {
    const bool show = !c.Image5.visible();
    for (TControl* control : {static_cast<TControl*>(&c.Image5), static_cast<TControl*>(&c.openl1),
                              static_cast<TControl*>(&c.openl2)})
        control->setVisible(show);
}

void lightCaption(TLabel& lit, TLabel& other) {
    setCaptionColor(lit, clYellow);
    setCaptionColor(other, clWhite);
}

void whitenCaptions(TLabel& openl1, TLabel& openl2) {
    setCaptionColor(openl1, clWhite);
    setCaptionColor(openl2, clWhite);
}

}  // namespace kiri
