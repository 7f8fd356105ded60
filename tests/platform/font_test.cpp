/*
 * Tests font lookup, text measuring and text drawing by rendering into bitmaps and looking at the
 * pixels, so the expected font families must be installed where it runs. textExtent gives a text's
 * cell, and cellPicture draws the text white on black into a bitmap of that size, which makes
 * brightness stand for glyph coverage. Tests then compare such pictures with each other, count
 * their inked pixels, or use one as a mask for another drawing. fontconfig is called directly only
 * to read the family names out of a font file.
 */
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace kiri {
namespace {

TFont fontOf(const char* name, int height, bool bold = false) {
    TFont f;
    f.name = name;
    f.height = height;
    f.bold = bold;
    return f;
}

// The message strip's font: 13 points, bold, in the Mincho face.
TFont stripFont() {
    TFont f = fontOf("ＭＳ 明朝", 0, true);
    f.setSizePoints(13);
    f.color = clWhite;
    return f;
}

TBitmap paper(int w, int h, TColor c) {
    TBitmap b(w, h);
    b.canvas().brush.color = c;
    b.canvas().fillRect({0, 0, w, h});
    return b;
}

// Text drawn opaque, white on black, into a bitmap that just holds its cell.
TBitmap cellPicture(TFont font, std::string_view text) {
    const TSize cell = textExtent(font, text);
    // Empty text has width 0, and the width is raised to 1 so there is still a column to draw
    // into.
    TBitmap b(std::max(cell.cx, 1), cell.cy);
    font.color = clWhite;
    drawText(b, 0, 0, text, font, true, clBlack);
    return b;
}

int inkedPixels(const TBitmap& b, TColor paperColor) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.canvas().pixel(x, y) != paperColor;
    return n;
}

// Each channel of `p` lies between those of `a` and `b`.
bool between(TColor p, TColor a, TColor b) {
    // The bounds are inclusive and a and b may come in either order in each channel, as a blend
    // may rise in one and fall in another.
    for (auto channel : {redOf, greenOf, blueOf}) {
        if (channel(p) < std::min(channel(a), channel(b)) ||
            channel(p) > std::max(channel(a), channel(b)))
            return false;
    }
    return true;
}

std::vector<std::string> familiesOfFile(const std::string& file) {
    std::vector<std::string> out;
    int count = 0;
    // Index 0 picks the first face in the file. A null pattern, for a file that cannot be read as
    // a font, gives an empty list, so the caller's search fails instead of crashing.
    FcPattern* p =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    if (p == nullptr) return out;
    FcChar8* s = nullptr;
    // A face can carry several family names, so this reads on until there is no match. The strings
    // belong to the pattern and are copied before it is destroyed.
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        out.emplace_back(reinterpret_cast<const char*>(s));
    FcPatternDestroy(p);
    return out;
}

TEST(Font, LayoutNamesResolveToTheirFreeStandIns) {
    struct Case {
        const char* layoutName;
        const char* family;
    };
    const Case cases[] = {
        {"ＭＳ 明朝", "IPAMincho"},       {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},   {"HG正楷書体-PRO", "KouzanBrushFont"},
        {"Comic Sans MS", "DejaVu Sans"}, {"comic sans ms", "DejaVu Sans"},
        {"Arial", "IPAPGothic"},          {"", "IPAPGothic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layoutName);
        const std::string file = fontFileFor(c.layoutName);
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        const std::vector<std::string> families = familiesOfFile(file);
        EXPECT_NE(std::find(families.begin(), families.end(), c.family), families.end()) << file;
    }
}

TEST(Font, PointsBecomePixelsAt96DpiRoundedHalfAwayFromZero) {
    // A point is 96/72 of a pixel: 13 gives 17.33 and so 17, 26 gives 34.67 and so 35, and -2
    // gives -2.67 and so -3, mirroring the positive case.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {2, 3},   {9, 12},    {10, 13},
                                         {12, 16}, {13, 17}, {26, 35}, {-13, -17}, {-2, -3}};
    for (auto [points, pixels] : cases) EXPECT_EQ(pointsToPixels(points), pixels) << points;

    TFont f;
    f.setSizePoints(13);
    EXPECT_EQ(f.height, 17);
}

TEST(Font, FullWidthCharactersAdvanceOneEmAndSyntheticBoldOnePixelMore) {
    // The strip steps 18 pixels per character: a bold 17-pixel glyph just fits.
    const TFont strip = stripFont();
    EXPECT_EQ(textExtent(strip, "霧").cx, 18);
    const std::string title = "霧宮館の謎";
    TFont regular = strip;
    regular.bold = false;
    // Five full-width characters come to 85 pixels, and to 90 in bold, because the extra pixel is
    // added for each character and not once per line.
    EXPECT_EQ(textExtent(regular, title).cx, 5 * 17);
    EXPECT_EQ(textExtent(strip, title).cx, 5 * 18);
    EXPECT_EQ(textExtent(strip, title).cy, textExtent(regular, title).cy);
    EXPECT_EQ(textExtent(strip, "").cx, 0);
    EXPECT_GT(textExtent(strip, "").cy, 17);  // the cell includes internal leading

    for (const char* name :
         {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "HG正楷書体-PRO", "Comic Sans MS"}) {
        SCOPED_TRACE(name);
        const TSize plain = textExtent(fontOf(name, 35), "初めからEnd");
        const TSize bold = textExtent(fontOf(name, 35, true), "初めからEnd");
        EXPECT_GT(bold.cx, plain.cx);
        EXPECT_GE(inkedPixels(cellPicture(fontOf(name, 35, true), "初めからEnd"), clBlack),
                  inkedPixels(cellPicture(fontOf(name, 35), "初めからEnd"), clBlack));
    }
}

TEST(Font, OpaqueTextFillsExactlyItsCell) {
    struct Case {
        TFont font;
        const char* text;
    };
    const Case cases[] = {
        {stripFont(), "【？？】霧宮館の謎"},
        {fontOf("ＭＳ Ｐゴシック", 15, true), "ＴＶの暗号に答えよ"},
        {fontOf("ＭＳ ゴシック", 15, true), "ｾｰﾌﾞ 1"},
        {fontOf("HG正楷書体-PRO", 35, true), "続きから"},
        {fontOf("Comic Sans MS", 48, true), "End"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TSize cell = textExtent(c.font, c.text);
        const TRect r = rectOf(7, 4, 7 + cell.cx, 4 + cell.cy);
        TBitmap b = paper(r.right + 9, r.bottom + 6, clWhite);
        b.canvas().font = c.font;
        b.canvas().font.color = clRed;
        b.canvas().brush.color = clBlue;
        b.canvas().textOut(r.left, r.top, c.text);

        int textColoured = 0;
        int touched = 0;
        int spilled = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                const TColor p = b.canvas().pixel(x, y);
                if (!r.contains(x, y)) {
                    // No background out here; only the faint edge of an emboldened
                    // stroke may reach past the cell, as on the platform.
                    ASSERT_TRUE(between(p, clWhite, clRed)) << x << "," << y;
                    spilled += p != clWhite;
                } else {
                    // Only blends of the background and the text colour.
                    ASSERT_EQ(greenOf(p), 0u) << x << "," << y;
                    // Blue ground and red text have full channels that trade off: a pixel one
                    // fifth covered has red 51 and blue 204, and the sum stays 255.
                    ASSERT_EQ(redOf(p) + blueOf(p), 255u) << x << "," << y;
                    textColoured += p == clRed;
                    touched += p != clBlue;
                }
            }
        }
        EXPECT_GT(textColoured, 0);
        EXPECT_GT(touched, cell.cx);
        EXPECT_LE(spilled, cell.cy);
    }
}

TEST(Font, TransparentTextBlendsOntoThePictureAndLeavesTheRestAlone) {
    TFont font = stripFont();
    font.color = rgb(0xFF, 0xFF, 0x55);
    const char* text = "【みお】霧宮館";
    const TBitmap mask = cellPicture(font, text);  // coverage as grey levels

    TBitmap b(mask.width(), mask.height());
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.canvas().setPixel(x, y, rgb(x * 3, y * 9, 0x40));
    const TBitmap before = b;
    b.canvas().font = font;
    b.canvas().brush.style = TBrushStyle::Clear;
    b.canvas().textOut(0, 0, text);

    int full = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // The mask is white on black, so its red channel holds the coverage: at 0 the old
            // pixel must survive, at 255 the text colour must stand alone, and between them the
            // result must lie between the two.
            const unsigned coverage = redOf(mask.canvas().pixel(x, y));
            const TColor now = b.canvas().pixel(x, y);
            if (coverage == 0) {
                ASSERT_EQ(now, before.canvas().pixel(x, y)) << x << "," << y;
            } else if (coverage == 255) {
                ASSERT_EQ(now, font.color) << x << "," << y;
                ++full;
            } else {
                ASSERT_TRUE(between(now, before.canvas().pixel(x, y), font.color)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(full, 0);
}

TEST(Font, DrawingIsClippedToTheBitmap) {
    TFont font = stripFont();
    font.color = clYellow;
    const char* text = "霧宮館の謎";
    const TSize cell = textExtent(font, text);
    // The margin must hold the text at the furthest positions: its cell is 90 wide, so at x = -90
    // it starts at column 30 of the big bitmap, and at x = 39 it ends at 249, still within 280.
    constexpr int kW = 40, kH = 14, kMargin = 120;

    // A clipped drawing is the matching window of the same drawing made whole.
    const TPoint positions[] = {{0, 0},           {-10, -5},        {-40, 3},
                                {25, 8},          {-cell.cx, 0},    {-cell.cx + 1, 0},
                                {kW - 1, kH - 1}, {3, -cell.cy + 1}};
    for (TPoint at : positions) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
        TBitmap whole = paper(kW + 2 * kMargin, kH + 2 * kMargin, clGray);
        drawText(whole, at.x + kMargin, at.y + kMargin, text, font, true, clNavy);
        TBitmap window = paper(kW, kH, clGray);
        drawText(window, at.x, at.y, text, font, true, clNavy);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(window.canvas().pixel(x, y),
                          whole.canvas().pixel(x + kMargin, y + kMargin))
                    << x << "," << y;
    }

    // A start near INT_MAX leaves no room in an int for adding the text's width, yet the call must
    // come back with nothing drawn. The last two positions lie just past the right and bottom
    // edges.
    const TPoint faraway[] = {{INT_MIN, INT_MIN},
                              {INT_MAX, INT_MAX},
                              {INT_MAX - 5, 0},
                              {INT_MIN + 3, 2},
                              {kW, 0},
                              {0, kH}};
    for (TPoint at : faraway) {
        TBitmap b = paper(kW, kH, clGray);
        drawText(b, at.x, at.y, text, font, true, clNavy);
        EXPECT_EQ(inkedPixels(b, clGray), 0) << at.x << "," << at.y;
    }
    TBitmap empty;
    drawText(empty, 0, 0, text, font, true, clNavy);
}

// A sequence cut short counts as one error, so E3 81 gives one replacement character, while bytes
// that cannot form a valid start each give their own, so ED A0 80 gives three. The literals are
// split because a hex escape would take a following letter such as A or b as another digit.
TEST(Font, MalformedUtf8DrawsReplacementCharacters) {
    // Each malformed string draws exactly like its well-formed reading.
    const std::pair<const char*, const char*> cases[] = {
        {"a\xFF"
         "b",
         "a\uFFFD"
         "b"},
        {"\xE3\x81", "\uFFFD"},  // cut short
        {"\xE3\x81"
         "A",
         "\uFFFD"
         "A"},
        {"\x80\xBF", "\uFFFD\uFFFD"},                      // stray continuation bytes
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xF0\x9F\x98"
         "x",
         "\uFFFD"
         "x"},
        {"\xE9\x9C\xA7\xFE", "霧\uFFFD"},
    };
    const TFont font = stripFont();
    for (auto [bad, good] : cases) {
        SCOPED_TRACE(good);
        EXPECT_EQ(textExtent(font, bad), textExtent(font, good));
        EXPECT_TRUE(samePixels(cellPicture(font, bad), cellPicture(font, good)));
    }
}

TEST(Font, GameTextHasRealGlyphsInItsFaces) {
    struct Case {
        const char* name;
        std::u8string_view text;
    };
    const Case cases[] = {
        {"ＭＳ 明朝", u8"【？？】霧宮館の謎みお葉月正隆"},
        {"ＭＳ Ｐゴシック", u8"ＴＶの暗号に答えよｾｰﾌﾞﾛｰﾄﾞ"},
        {"ＭＳ ゴシック", u8"SAVE&LOAD１２３"},
        {"HG正楷書体-PRO", u8"初めから続きから"},
        {"Comic Sans MS", u8"End"},
    };
    for (const Case& c : cases) {
        const TFont font = fontOf(c.name, 17);
        // U+FFFF is a noncharacter that no font is expected to draw, so this is the picture shown
        // for a missing glyph; a character that looks the same has no glyph of its own.
        const TBitmap missing = cellPicture(font, "\uFFFF");
        const std::string_view text(reinterpret_cast<const char*>(c.text.data()), c.text.size());
        for (std::size_t pos = 0; pos < text.size();) {
            // Continuation bytes have 10 as their top bits, which the 0xC0 mask tests, so the loop
            // takes one whole character: 霧 is E9 9C A7 and gives a length of 3.
            std::size_t len = 1;
            while (pos + len < text.size() && (text[pos + len] & 0xC0) == 0x80) ++len;
            const std::string_view ch = text.substr(pos, len);
            pos += len;
            SCOPED_TRACE(std::string(c.name) + " " + std::string(ch));
            const TBitmap glyph = cellPicture(font, ch);
            EXPECT_GT(inkedPixels(glyph, clBlack), 0);
            EXPECT_FALSE(samePixels(glyph, missing));
        }
    }
}

TEST(Font, UnderlineAndItalic) {
    TFont font = fontOf("ＭＳ Ｐゴシック", 21);
    const TSize cell = textExtent(font, "  ");
    EXPECT_EQ(inkedPixels(cellPicture(font, "  "), clBlack), 0);

    font.underline = true;
    const TBitmap lined = cellPicture(font, "  ");
    // Spaces leave no ink, so the inked pixels are the underline's: as many as the cell is wide,
    // which is a line one pixel thick across it.
    EXPECT_EQ(inkedPixels(lined, clBlack), cell.cx);
    int row = -1;
    for (int y = 0; y < lined.height(); ++y)
        if (lined.canvas().pixel(0, y) == clWhite) row = y;
    // Below the foot of a letter that stands on the baseline, inside the cell.
    const TBitmap letter = cellPicture(fontOf("ＭＳ Ｐゴシック", 21), "H");
    // foot ends as the lowest row with ink in the H, which has no descender, so the underline must
    // come below the baseline.
    int foot = -1;
    for (int y = 0; y < letter.height(); ++y)
        for (int x = 0; x < letter.width(); ++x)
            if (letter.canvas().pixel(x, y) != clBlack) foot = y;
    EXPECT_GT(row, foot);
    EXPECT_LT(row, cell.cy);

    font.underline = false;
    TFont italic = font;
    italic.italic = true;
    EXPECT_EQ(textExtent(italic, "1234"), textExtent(font, "1234"));
    EXPECT_FALSE(samePixels(cellPicture(italic, "1234"), cellPicture(font, "1234")));
}

}  // namespace
}  // namespace kiri
