#include "scene/portrait.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiri {
namespace {

TBitmap row(const std::vector<TColor>& pixels) {
    TBitmap b(static_cast<int>(pixels.size()), 1);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        b.canvas().setPixel(static_cast<int>(x), 0, pixels[x]);
    return b;
}

TEST(Portrait, TheFigureTakesItsPlaceAndTheSceneShowsAroundIt) {
    const TColor a = rgb(0x12, 0x34, 0x56);
    const TColor b = rgb(0xA0, 0x0F, 0x5A);
    const TColor skin = rgb(0xF0, 0xC8, 0xA0);
    const TColor dark = rgb(0x10, 0x08, 0x04);
    // Pixel 5 lies outside the composed area.
    const TBitmap scene = row({a, b, a, b, a, b});
    const TBitmap silhouette = row({clBlack, clWhite, clWhite, clWhite, clBlack, clBlack});
    const TBitmap figure = row({clWhite, skin, dark, clWhite, clWhite, skin});
    TBitmap target = row({clRed, clRed, clRed, clRed, clRed, clRed});  // an earlier portrait
    target.canvas().copyMode = TCopyMode::SrcAnd;

    composePortrait(scene, silhouette, figure, target.canvas(), {0, 0, 5, 1});

    // A figure pixel that is white stays white: the silhouette decides, not the figure.
    const std::vector<TColor> expected{a, skin, dark, clWhite, a, clRed};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(target.canvas().pixel(x, 0), expected[x]) << x;
    EXPECT_EQ(target.canvas().copyMode, TCopyMode::SrcCopy);
}

}  // namespace
}  // namespace kiri
