/*
 * Checks bitmaps and their canvases pixel by pixel: storage, resizing, copying, file loading,
 * clipped fills, raster copies and line drawing. Tests paint through the canvas of a small bitmap,
 * mostly after filling it with one known colour, and read the result back as single pixels, raw
 * rows or a list of changed points. Brush, pen and copy mode are state kept by the canvas, so a
 * setting affects the drawing calls after it until it is changed. Rectangles leave out their right
 * and bottom edges.
 */
#include "platform/bitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/bmp_codec.h"
#include "platform/errors.h"

namespace kiri {
namespace {

// The canvas keeps c as its brush colour after the fill, so a test that wants another colour has
// to set the brush again before it paints.
TBitmap filled(int w, int h, TColor c) {
    TBitmap b(w, h);
    b.canvas().brush.color = c;
    b.canvas().fillRect({0, 0, w, h});
    return b;
}

// Pixels that differ from `background`, in reading order.
std::vector<TPoint> paintedPoints(const TBitmap& b, TColor background) {
    // Rows form the outer loop, so expected lists have to be written top to bottom and left to
    // right, whatever order the pixels were painted in.
    std::vector<TPoint> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.canvas().pixel(x, y) != background) out.push_back({x, y});
    return out;
}

TEST(Bitmap, NewPixelsAreWhiteAndResizingKeepsWhatFits) {
    TBitmap b(3, 2);
    EXPECT_EQ(b.canvas().pixel(2, 1), clWhite);
    b.canvas().setPixel(1, 1, rgb(1, 2, 3));
    b.canvas().setPixel(2, 0, clRed);
    // Narrows and heightens at once. Pixel (1, 1) lies inside both sizes and survives, (2, 0)
    // loses its column, and the new rows 2 and 3 start white.
    b.setSize(2, 4);
    EXPECT_EQ(b.width(), 2);
    EXPECT_EQ(b.height(), 4);
    EXPECT_EQ(b.canvas().pixel(1, 1), rgb(1, 2, 3));
    EXPECT_EQ(b.canvas().pixel(0, 3), clWhite);
    EXPECT_EQ(b.canvas().pixel(2, 0), clInvalid);  // cut off by the shrink
}

TEST(Bitmap, PixelsAreBlueGreenRedRows) {
    TBitmap b(2, 1);
    b.canvas().setPixel(1, 0, rgb(0x11, 0x22, 0x33));
    // Three bytes a pixel put pixel 1 at bytes 3 to 5, with blue (0x33) first although rgb takes
    // red first.
    const auto* row = b.scanLine(0);
    EXPECT_EQ(row[3], 0x33);
    EXPECT_EQ(row[4], 0x22);
    EXPECT_EQ(row[5], 0x11);
}

TEST(Bitmap, PixelReadOffTheBitmapIsInvalid) {
    TBitmap b = filled(4, 4, clBlack);
    for (TPoint p : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{4, 0}, TPoint{0, 4}, TPoint{-5000, 9999}})
        EXPECT_EQ(b.canvas().pixel(p.x, p.y), clInvalid);
    // White is the colour of new pixels, so an equal marker would make a read off the edge look
    // like a blank pixel.
    EXPECT_NE(clInvalid, clWhite);
}

TEST(Bitmap, CopiesKeepTheirOwnCanvas) {
    TBitmap a = filled(2, 2, clBlack);
    TBitmap b = a;
    // A copy whose canvas still pointed at the source would turn a red here. The move below checks
    // the same for c, and also that the red brush moves along with the pixels.
    b.canvas().brush.color = clRed;
    b.canvas().fillRect({0, 0, 1, 1});
    EXPECT_EQ(a.canvas().pixel(0, 0), clBlack);
    EXPECT_EQ(b.canvas().pixel(0, 0), clRed);
    TBitmap c = std::move(b);
    c.canvas().fillRect({1, 1, 2, 2});
    EXPECT_EQ(c.canvas().pixel(1, 1), clRed);
}

// A picture file is read whole; what cannot be read leaves the bitmap as it was.
TEST(Bitmap, LoadsAFileAndRefusesAFolderOrAMissingFile) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kiri-bitmap-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TBitmap picture(3, 2);
    picture.canvas().setPixel(2, 1, 0x123456);
    const std::vector<std::uint8_t> bytes = encodeBmp24(picture);
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is loaded.
    std::ofstream(dir / "p.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    TBitmap target(5, 5);
    target.loadFromFile((dir / "p.bmp").string());
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.canvas().pixel(2, 1), 0x123456u);
    // The folder itself is one of the bad paths, since opening a folder can succeed on some
    // platforms and fail only on reading. The width of 3 shows that the earlier picture is still
    // there.
    for (const std::filesystem::path& bad : {dir, dir / "missing.bmp"}) {
        EXPECT_THROW(target.loadFromFile(bad.string()), EPlatformError) << bad;
        EXPECT_EQ(target.width(), 3);
    }
    std::filesystem::remove_all(dir);
}

TEST(Canvas, FillRectClipsAndHonoursAClearBrush) {
    TBitmap b = filled(4, 3, clBlack);
    b.canvas().brush.color = clYellow;
    // Clipping leaves x 0 to 3 on row 2, which is the 4 pixels counted next.
    b.canvas().fillRect({-2, 2, 100, 100});
    EXPECT_EQ(paintedPoints(b, clBlack).size(), 4u);
    b.canvas().brush.style = TBrushStyle::Clear;
    b.canvas().brush.color = clRed;
    b.canvas().fillRect({0, 0, 4, 3});
    EXPECT_EQ(b.canvas().pixel(0, 0), clBlack);
}

// A portrait is laid over a scene by OR-ing its mask (figure white) and then
// AND-ing the figure drawn on white: the figure replaces the scene exactly.
TEST(Canvas, PaintThenAndLaysAFigureOverAScene) {
    const int w = 5, h = 4;
    TBitmap scene(w, h), mask = filled(w, h, clBlack), figure = filled(w, h, clWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) scene.canvas().setPixel(x, y, rgb(x * 40, y * 60, 200));
    const TRect body{1, 1, 4, 3};
    mask.canvas().brush.color = clWhite;
    mask.canvas().fillRect(body);
    figure.canvas().brush.color = rgb(0x12, 0x34, 0x56);
    figure.canvas().fillRect(body);
    // A black pixel inside the figure shows that the mask decides the shape, not the colour: white
    // from the first step AND black gives black.
    figure.canvas().setPixel(2, 2, clBlack);

    TBitmap out = scene;
    // The OR has to come first. It turns the body white and leaves the rest alone, so the AND can
    // then put in the figure's colours. In the reverse order the OR would end with a white body.
    out.canvas().copyMode = TCopyMode::SrcPaint;
    out.canvas().copyRect({0, 0, w, h}, mask, {0, 0, w, h});
    out.canvas().copyMode = TCopyMode::SrcAnd;
    out.canvas().copyRect({0, 0, w, h}, figure, {0, 0, w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const TColor want =
                body.contains(x, y) ? figure.canvas().pixel(x, y) : scene.canvas().pixel(x, y);
            EXPECT_EQ(out.canvas().pixel(x, y), want);
        }
}

TEST(Canvas, CopyRectClipsBothSidesAndMayOverlapItself) {
    TBitmap src(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) src.canvas().setPixel(x, y, rgb(x, y, 9));
    TBitmap dst = filled(4, 4, clBlack);
    dst.canvas().copyRect({2, 2, 5, 5}, src, {0, 0, 3, 3});  // runs off the right and bottom
    EXPECT_EQ(dst.canvas().pixel(2, 2), rgb(0, 0, 9));
    EXPECT_EQ(dst.canvas().pixel(3, 3), rgb(1, 1, 9));
    // Clipping the target also moves the source start: target (0, 0) is one step into the
    // rectangle, so it takes source (1, 1) and not (0, 0).
    dst.canvas().copyRect({-1, -1, 1, 1}, src, {0, 0, 2, 2});  // starts off the top left
    EXPECT_EQ(dst.canvas().pixel(0, 0), rgb(1, 1, 9));

    // Shifting a bitmap onto itself reads the pixels as they were before the copy.
    TBitmap row(4, 1);
    for (int x = 0; x < 4; ++x) row.canvas().setPixel(x, 0, rgb(x, 0, 0));
    // A plain left-to-right copy in place would read pixels it had just written and spread pixel 0
    // over the whole row.
    row.canvas().copyRect({1, 0, 4, 1}, row, {0, 0, 3, 1});
    for (int x = 1; x < 4; ++x) EXPECT_EQ(row.canvas().pixel(x, 0), rgb(x - 1, 0, 0));
}

TEST(Canvas, DrawPlacesAtAPointUnscaled) {
    TBitmap dst = filled(4, 4, clBlack);
    TBitmap dot = filled(2, 1, clLime);
    // The dot is two pixels wide, so its second pixel would land at x 4, off the bitmap, and is
    // dropped.
    dst.canvas().draw(3, 2, dot);
    EXPECT_EQ(paintedPoints(dst, clBlack), (std::vector<TPoint>{{3, 2}}));
}

TEST(Canvas, MaskPenAndsOutlineAndFill) {
    TBitmap b = filled(6, 6, rgb(0xF0, 0x0F, 0xFF));
    auto& c = b.canvas();
    c.pen.mode = TPenMode::Mask;
    c.pen.color = rgb(0x30, 0xFF, 0x00);
    c.brush.color = rgb(0xFF, 0x00, 0x0F);
    // On the outline F0 & 30 is 30, 0F & FF is 0F and FF & 00 is 00. The green 0F also shows that
    // the brush, whose green is 0, does not touch the outline.
    c.rectangle(1, 1, 5, 5);
    EXPECT_EQ(c.pixel(0, 0), rgb(0xF0, 0x0F, 0xFF));  // outside
    EXPECT_EQ(c.pixel(1, 1), rgb(0x30, 0x0F, 0x00));  // outline: AND pen
    EXPECT_EQ(c.pixel(4, 4), rgb(0x30, 0x0F, 0x00));  // outline's last pixel is x2-1, y2-1
    EXPECT_EQ(c.pixel(5, 5), rgb(0xF0, 0x0F, 0xFF));
    EXPECT_EQ(c.pixel(2, 3), rgb(0xF0, 0x00, 0x0F));  // inside: AND brush
}

TEST(Canvas, PolylineLeavesItsLastPointUnpainted) {
    TBitmap b = filled(5, 5, clBlack);
    auto& c = b.canvas();
    c.pen.color = clWhite;
    const std::array<TPoint, 3> pts{{{0, 0}, {3, 0}, {3, 2}}};
    // The corner (3, 0) ends the first segment unpainted but starts the second, so it does appear.
    // Only (3, 2) is missing.
    c.polyline(pts);
    EXPECT_EQ(paintedPoints(b, clBlack),
              (std::vector<TPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}));
}

TEST(Canvas, DiagonalLinesStepOnePixelPerColumn) {
    TBitmap b = filled(5, 5, clBlack);
    b.canvas().pen.color = clWhite;
    b.canvas().moveTo(0, 0);
    b.canvas().lineTo(4, 2);
    // The line never goes up as x grows, so reading order is also column order and point i must
    // have x equal to i. The end point (4, 2) is left out, hence 4 points.
    const auto pts = paintedPoints(b, clBlack);
    ASSERT_EQ(pts.size(), 4u);
    for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(pts[i].x, static_cast<int>(i));
}

}  // namespace
}  // namespace kiri
