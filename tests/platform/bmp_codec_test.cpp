/*
 * Checks the BMP reader and writer against files built in memory. Well-formed variants must decode
 * to exact colours, encoded bitmaps must have a fixed layout and decode to the same pixels, and
 * malformed files must be refused with one common error. The malformed cases come from small base
 * files whose fields are overwritten or whose ends are cut off, or from hand-written run-length
 * data, so each case name describes the intended defect.
 */
#include "platform/bmp_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/bmp_fixtures.h"
#include "platform/errors.h"

namespace kiri {
namespace {

using fixtures::buildBmp;
using fixtures::patchLe;
using fixtures::TBmpRecipe;
using fixtures::TBytes;

// Reads the raw rows from the top, the order in which the variants list their expected colours.
// Stored bytes run blue, green, red, so they are swapped when passed to rgb.
std::vector<TColor> colorsOf(const TBitmap& b) {
    std::vector<TColor> out;
    for (int y = 0; y < b.height(); ++y) {
        const std::uint8_t* p = b.scanLine(y);
        for (int x = 0; x < b.width(); ++x, p += 3) out.push_back(rgb(p[2], p[1], p[0]));
    }
    return out;
}

TEST(BmpCodec, DecodesEveryVariantWithExactColours) {
    for (const auto& v : fixtures::bmpVariants()) {
        // Adds the variant's name to failure messages, as the checks below are shared by the whole
        // table.
        SCOPED_TRACE(v.name);
        const TBitmap b = decodeBmp(buildBmp(v.recipe));
        EXPECT_EQ(b.width(), v.width);
        // Top-down recipes hold a negative height, while the decoded bitmap has to report the
        // positive one.
        EXPECT_EQ(b.height(), v.height);
        EXPECT_EQ(colorsOf(b), v.expected);
    }
}

TEST(BmpCodec, TakesSidesUpToTheLimit) {
    // The pixel data has no row padding, which is correct only while the limit times 3 is a
    // multiple of 4. The tall picture below needs 4 bytes a row: 3 for its pixel and 1 of padding.
    const TBitmap wide = decodeBmp(
        buildBmp({.width = kMaxBmpSide, .height = 1, .pixels = TBytes(kMaxBmpSide * 3, 7)}));
    EXPECT_EQ(wide.width(), kMaxBmpSide);
    const TBitmap tall = decodeBmp(
        buildBmp({.width = 1, .height = -kMaxBmpSide, .pixels = TBytes(kMaxBmpSide * 4, 7)}));
    EXPECT_EQ(tall.height(), kMaxBmpSide);
}

TEST(BmpCodec, EncodedFilesAreBottomUp24BitAndDecodeToTheSamePixels) {
    // The widths cover all four padding lengths: 4 needs none, 1 and 5 need one byte, 2 needs
    // two... and 3 needs three.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 1}, {7, 3}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TBitmap b(w, h);
        // Gives neighbouring bytes and rows different values, wrapping at 256, so swapped channels
        // or rows would show up in the comparison.
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * 3; ++i)
                b.scanLine(y)[i] = static_cast<std::uint8_t>(i * 37 + y * 11);
        const TBytes file = encodeBmp24(b);
        // Rounds the row up to a multiple of 4: a width of 3 has 9 bytes of pixels and takes 12.
        const std::size_t stride = (w * 3 + 3) / 4 * 4;
        // Stops the test on a wrong size, because the lines below index into the file directly.
        ASSERT_EQ(file.size(), 54 + stride * h);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(file[10], 54);  // pixels right after a 40-byte header
        EXPECT_EQ(file[14], 40);
        EXPECT_EQ(file[28], 24);
        EXPECT_EQ(file[54], b.scanLine(h - 1)[0]);  // the bottom row comes first
        EXPECT_TRUE(samePixels(decodeBmp(file), b));
    }
}

// Works on its own copy, so one base file can serve many cases. Nested calls change two fields, as
// the cases with both sides at the limit do. The length stays the same, and patchLe throws if the
// offset lies outside the file.
TBytes patched(TBytes b, std::size_t at, std::uint64_t value, int bytes = 4) {
    patchLe(b, at, value, bytes);
    return b;
}

// Drops bytes from the end and leaves the header fields as they were, so they still promise the
// full content. A size above the current one would add zeros instead.
TBytes cut(TBytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// Takes the run-length codes exactly as given and adds no end marker, so a case can leave it out.
// A depth of 8 selects compression 1, and any other depth selects 2.
TBytes rle(int width, int height, std::uint16_t bpp, TBytes data) {
    return buildBmp({.width = width,
                     .height = height,
                     .bpp = bpp,
                     .compression = bpp == 8 ? 1u : 2u,
                     .colorsUsed = 2,
                     .palette = {clBlack, clWhite},
                     .pixels = std::move(data)});
}

TEST(BmpCodec, RefusesMalformedFilesWithTheInvalidBitmapError) {
    // clang-format off
    // Field offsets: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bpp,
    // 30 compression, 46 colours used, 54 first mask.
    const TBytes rgb24 = buildBmp({.width = 2, .height = 2, .pixels = TBytes(16, 1)});
    // Leaves the colours-used field at 0 while storing two entries of 4 bytes. Cutting this file
    // at 14 + 40 + 6 bytes keeps one and a half of them.
    const TBytes pal1 = buildBmp({.width = 2, .height = 1, .bpp = 1, .palette = {clBlack, clWhite},
                                  .pixels = {0x40, 0, 0, 0}});
    const TBytes pal8 = buildBmp({.width = 1, .height = 1, .bpp = 8, .colorsUsed = 2,
                                  .palette = {clBlack, clWhite}, .pixels = {1, 0, 0, 0}});
    // With a 40-byte header the three masks follow it, at offsets 54, 58 and 62. A cut at 60
    // therefore ends halfway through the green mask.
    const TBytes fields = buildBmp({.width = 1, .height = 1, .bpp = 16, .compression = 3,
                                    .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {0, 0, 0, 0}});
    // The core header has 2-byte sides, which puts the depth at offset 24 and not 28. Patches to
    // this file have to write 2 bytes, or they would run into the next field.
    const TBytes core = buildBmp({.headerSize = 12, .width = 1, .height = 1, .bpp = 24,
                                  .pixels = {1, 2, 3, 0}});
    // A valid picture: a run of two pixels of colour 1, then the end of the bitmap. Patching its
    // height or sides leaves the header as the only thing wrong.
    const TBytes rleOk = rle(2, 1, 8, {2, 1, 0, 1});

    // In the run-length cases a 0 byte starts an escape: 0 0 ends a line, 0 1 ends the bitmap, 0 2
    // moves by the next two bytes, and 0 with 3 or more copies that many pixels. So 3 1 in a row
    // of 2 runs one pixel over. The cases with absolute data cut short use a width of 4, so that 3
    // pixels fit and the lack of data is the reason for refusal.
    const struct {
        const char* name;
        TBytes bytes;
    } cases[] = {
        {"empty", {}},
        {"not BM", patched(rgb24, 0, 'B' | 'A' << 8, 2)},
        {"file header only", cut(rgb24, 14)},
        {"info header cut short", cut(rgb24, 40)},
        {"core header cut short", cut(core, 22)},
        {"header size 0", patched(rgb24, 14, 0)},
        {"header size 64", patched(rgb24, 14, 64)},
        {"header size that overflows", patched(rgb24, 14, 0xFFFFFFFF)},
        {"width 0", patched(rgb24, 18, 0)},
        {"negative width", patched(rgb24, 18, static_cast<std::uint32_t>(-2))},
        {"width past the limit", patched(rgb24, 18, kMaxBmpSide + 1)},
        {"width INT_MAX", patched(rgb24, 18, INT_MAX)},
        {"height 0", patched(rgb24, 22, 0)},
        {"height INT_MIN", patched(rgb24, 22, static_cast<std::uint32_t>(INT_MIN))},
        {"height past the limit", patched(rgb24, 22, kMaxBmpSide + 1)},
        {"top-down height past the limit", patched(rgb24, 22, static_cast<std::uint32_t>(-kMaxBmpSide - 1))},
        {"core width 0", patched(core, 18, 0, 2)},
        {"8192 x 8192 in a tiny file", patched(patched(rgb24, 18, kMaxBmpSide), 22, kMaxBmpSide)},
        {"bpp 0", patched(rgb24, 28, 0, 2)},
        {"bpp 3", patched(rgb24, 28, 3, 2)},
        {"bpp 7", patched(rgb24, 28, 7, 2)},
        {"bpp 64", patched(rgb24, 28, 64, 2)},
        {"core bpp 16", patched(core, 24, 16, 2)},
        {"core bpp 32", patched(core, 24, 32, 2)},
        {"JPEG compression", patched(rgb24, 30, 4)},
        {"PNG compression", patched(rgb24, 30, 5)},
        {"RLE8 at 24 bpp", patched(rgb24, 30, 1)},
        {"RLE4 at 8 bpp", patched(pal8, 30, 2)},
        {"bit fields at 24 bpp", patched(rgb24, 30, 3)},
        {"top-down RLE", patched(rleOk, 22, static_cast<std::uint32_t>(-1))},
        {"3 colours at 1 bpp", patched(pal1, 46, 3)},
        {"257 colours at 8 bpp", patched(pal8, 46, 257)},
        {"colour count that overflows", patched(pal8, 46, 0xFFFFFFFF)},
        {"palette cut short", cut(pal1, 14 + 40 + 6)},
        {"pixel offset past the end", patched(rgb24, 10, rgb24.size() + 1)},
        {"pixel offset that overflows", patched(rgb24, 10, 0xFFFFFFFF)},
        {"pixel offset inside the header", patched(rgb24, 10, 40)},
        {"pixels one byte short", cut(rgb24, rgb24.size() - 1)},
        {"8 bpp pixels missing", cut(pal8, pal8.size() - 4)},
        {"zero red mask", patched(fields, 54, 0)},
        {"zero green mask", patched(fields, 58, 0)},
        {"zero blue mask", patched(fields, 62, 0)},
        {"mask with a hole", patched(fields, 54, 0xF00F)},
        {"mask wider than the pixel", patched(fields, 54, 0x1F0000)},
        {"masks cut short", cut(fields, 60)},
        {"RLE8 run past the row", rle(2, 1, 8, {3, 1, 0, 1})},
        {"RLE8 absolute run past the row", rle(2, 1, 8, {0, 3, 1, 1, 1, 0, 0, 1})},
        {"RLE8 run below the last row", rle(2, 1, 8, {0, 0, 1, 1, 0, 1})},
        {"RLE8 end of line past the picture", rle(2, 1, 8, {0, 0, 0, 0, 0, 1})},
        {"RLE8 delta past the row", rle(2, 1, 8, {0, 2, 3, 0, 0, 1})},
        {"RLE8 delta past the picture", rle(2, 1, 8, {0, 2, 0, 2, 0, 1})},
        {"RLE8 without end of bitmap", rle(2, 1, 8, {2, 1})},
        {"RLE8 with no data", rle(2, 1, 8, {})},
        {"RLE8 odd byte at the end", rle(2, 1, 8, {2, 1, 0})},
        {"RLE8 absolute run cut short", rle(4, 1, 8, {0, 3, 1, 1})},
        {"RLE8 absolute run without its pad", rle(4, 1, 8, {0, 3, 1, 1, 1})},
        {"RLE8 delta cut short", rle(4, 1, 8, {0, 2, 1})},
        {"RLE8 picture larger than its data could cover",
         patched(patched(rleOk, 18, kMaxBmpSide), 22, kMaxBmpSide)},
        {"RLE4 run past the row", rle(3, 1, 4, {4, 0x11, 0, 1})},
        {"RLE4 absolute run past the row", rle(2, 1, 4, {0, 3, 0x11, 0x10, 0, 1})},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Catches by hand because the message is checked as well as the type. An exception of
        // another type is not caught here and fails the test.
        try {
            decodeBmp(c.bytes);
            // Reached only when decoding returns normally. It records the failure and lets the
            // loop go on to the remaining cases.
            ADD_FAILURE() << "decoded";
        } catch (const EPlatformError& e) {
            // The same text is required for all the cases, so the reader must not let a more
            // specific message through for a particular defect.
            EXPECT_STREQ(e.what(), "ビットマップイメージが不正です");
        }
    }
}

}  // namespace
}  // namespace kiri
