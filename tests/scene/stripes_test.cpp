#include "scene/stripes.h"

#include <gtest/gtest.h>

#include "platform/types.h"

namespace kiri {
namespace {

// A width that is no multiple of the 10-pixel columns, and one row more than the
// wiped area, which no step may touch.
constexpr int kWidth = 37;
constexpr int kHeight = 3;

TBitmap numbered() {
    TBitmap b(kWidth, kHeight + 1);
    for (int y = 0; y <= kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.canvas().setPixel(x, y, rgb(x, y, 7));
    return b;
}

// Whether each pixel of the area was reached by a stripe of width w, and the row
// below the area never.
void expectStripes(const TBitmap& target, int w, TColor reached, const TBitmap& before) {
    for (int y = 0; y <= kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inStripe = y < kHeight && x % 10 < w;
            const TColor expected = inStripe ? (reached == clInvalid ? rgb(x, y, 7) : reached)
                                             : before.canvas().pixel(x, y);
            ASSERT_EQ(target.canvas().pixel(x, y), expected)
                << "w " << w << " at " << x << "," << y;
        }
}

TEST(Stripes, WidthsOneToTenRevealTheWholeArea) {
    const TBitmap source = numbered();
    TBitmap target(kWidth, kHeight + 1);
    const TBitmap white = target;
    for (int w = 1; w <= 10; ++w) {
        revealByStripes(source, target.canvas(), kWidth, kHeight, w);
        expectStripes(target, w, clInvalid, white);
    }
}

TEST(Stripes, WidthsOneToTenBlackOutTheWholeArea) {
    const TBitmap before = numbered();
    TBitmap target = before;
    target.canvas().brush.style = TBrushStyle::Clear;  // whatever the canvas last drew with
    for (int w = 1; w <= 10; ++w) {
        blackOutByStripes(target.canvas(), kWidth, kHeight, w);
        expectStripes(target, w, clBlack, before);
    }
}

TEST(Stripes, WidthZeroChangesNothing) {
    const TBitmap source = numbered();
    TBitmap target(kWidth, kHeight + 1);
    const TBitmap white = target;
    revealByStripes(source, target.canvas(), kWidth, kHeight, 0);
    EXPECT_TRUE(samePixels(target, white));
    target = source;
    blackOutByStripes(target.canvas(), kWidth, kHeight, 0);
    EXPECT_TRUE(samePixels(target, source));
}

}  // namespace
}  // namespace kiri
