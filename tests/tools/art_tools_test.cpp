/*
 * Exercises the art tools from both ends: bitmaps are packed and read back, masks are snapped to
 * palette colours, small SVG sources are rendered, and the built-in icons are examined. Tests that
 * need files build a TScratch first, write sources into it and pass the returned paths on, so the
 * folder lives as long as the test body. Synthetic pictures come from patterned(), which gives the
 * same pixels for the same size and seed, so an expected picture can be rebuilt instead of stored.
 * The render tests share one scene text and differ in the layer they name after the '#'.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/picture.h"
#include "art/svg_render.h"
#include "interaction/mask_palette.h"
#include "platform/errors.h"
#include "platform/image_pack.h"
#include "ui/builtin_pictures.h"

namespace kiri::art {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test's files, removed afterwards.
class TScratch {
public:
    // The folder name joins suite and test name, so tests running side by side in separate
    // processes don't touch each other's files. Clearing it first removes what an aborted run may
    // have left, since the destructor doesn't run after a crash.
    TScratch() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("kiri_art_" + std::string(test->test_suite_name()) + "_" + test->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~TScratch() { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) const {
        const fs::path path = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a renderer. Binary mode keeps line ends exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Builds a path without creating a file, which is what a test for a missing source needs.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// The three channels follow different formulas, so shifted rows, swapped axes or exchanged
// channels show up as differences. With seed 1, pixel (1, 0) gets red 1*7+1 = 8, green 0*13+1 = 1
// and blue (1^0)+3 = 4.
TBitmap patterned(int w, int h, unsigned seed) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.canvas().setPixel(x, y, rgb(x * 7 + seed, y * 13 + seed, (x ^ y) + seed * 3));
    return b;
}

TEST(ImagePackWriter, EntriesReadBackThroughTheGamesReaderInOrder) {
    TScratch scratch;
    // Odd widths exercise the row padding of the BMP files inside the pack.
    const std::vector<TBitmap> pictures = {patterned(480, 360, 1), patterned(3, 5, 2),
                                           patterned(1, 1, 3)};
    const std::vector<std::uint8_t> pack = writeImagePack(pictures);
    // The pack goes to disk because the reader takes a file name. The temporary stream below has
    // closed it before the reader opens it.
    const std::string file = scratch.path("scene.dat");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.data()), std::streamsize(pack.size()));

    TImagePackReader reader(file);
    // The reader has no index argument: successive calls hand out successive entries, so comparing
    // in the order of the list also checks the order of writing.
    for (const TBitmap& expected : pictures) {
        TBitmap got;
        reader.readNext(got);
        EXPECT_TRUE(samePixels(got, expected));
    }
    // The target starts with known pixels, so the last check proves that a failed read leaves the
    // caller's bitmap as it was instead of emptying or half filling it.
    TBitmap untouched = patterned(2, 2, 9);
    EXPECT_THROW(reader.readNext(untouched), EPlatformError);  // nothing after the last entry
    EXPECT_TRUE(samePixels(untouched, patterned(2, 2, 9)));
}

TEST(ImagePackWriter, IsLengthThenBitmapWithNothingElse) {
    const std::vector<TBitmap> pictures = {patterned(2, 2, 0), patterned(5, 1, 4)};
    const std::vector<std::uint8_t> pack = writeImagePack(pictures);
    // Walks the raw bytes without the reader, so that a mistake shared by writer and reader can't
    // hide. At the top of the loop pos stands on a length field.
    std::size_t pos = 0;
    for (int entry = 0; entry < 2; ++entry) {
        // These bounds are ASSERTs because the lines after them index the vector: going on after a
        // failure would read past its end.
        ASSERT_LE(pos + 4, pack.size());
        // The length is little-endian. The top byte is made unsigned before its shift because a
        // byte of 0x80 or more, promoted to int, would be shifted into the sign bit; the lower
        // three fit an int.
        const std::uint32_t length = pack[pos] | pack[pos + 1] << 8 | pack[pos + 2] << 16 |
                                     std::uint32_t(pack[pos + 3]) << 24;
        pos += 4;
        // A BMP file header takes 14 bytes and the usual info header 40, so anything below 54
        // can't hold a bitmap.
        ASSERT_GE(length, 54u);
        ASSERT_LE(pos + length, pack.size());
        EXPECT_EQ(pack[pos], 'B');
        EXPECT_EQ(pack[pos + 1], 'M');
        // The BMP's own size field agrees with the pack's length field.
        EXPECT_EQ(std::uint32_t(pack[pos + 2] | pack[pos + 3] << 8 | pack[pos + 4] << 16), length);
        pos += length;
    }
    // Ending exactly at the size shows that no trailer or padding follows the second entry.
    EXPECT_EQ(pos, pack.size());
    EXPECT_TRUE(writeImagePack({}).empty());
    // An empty list is valid and gives an empty pack, but a bitmap without pixels among good ones
    // is refused as a whole.
    const std::vector<TBitmap> withEmpty = {patterned(2, 2, 0), TBitmap()};
    EXPECT_THROW(writeImagePack(withEmpty), std::invalid_argument);
}

TEST(MaskPalette, HasThirtyFiveDistinctColoursBuiltFromTheLevels) {
    // Duplicates collapse in a set, so equal sizes at the end mean that no colour value and no
    // name occurs twice.
    std::set<TColor> values;
    std::set<std::string_view> names;
    for (const TMaskColour& entry : kMaskPalette) {
        values.insert(entry.value);
        names.insert(entry.name);
        EXPECT_NE(entry.value, clBlack) << entry.name;
        // Compares addresses: the lookup must return the entry inside kMaskPalette itself, not a
        // copy or another entry with the same value.
        EXPECT_EQ(findMaskColour(entry.value), &entry);
    }
    EXPECT_EQ(values.size(), kMaskPalette.size());
    EXPECT_EQ(names.size(), kMaskPalette.size());
    // Black stands for no region in a mask, so it is not a palette entry and looking it up gives
    // null, as does the invalid colour.
    EXPECT_EQ(findMaskColour(clBlack), nullptr);
    EXPECT_EQ(findMaskColour(clInvalid), nullptr);
    // The ramps: one channel full, the other two at level k.
    for (std::size_t k = 0; k < 8; ++k) {
        // Entries 0 to 7 are the red ramp and 8 to 15 the blue one, both using level k for the two
        // weaker channels. Reordering the palette breaks this even if its colours stay the same.
        const unsigned l = mask::kLevels[k];
        EXPECT_EQ(kMaskPalette[k].value, rgb(0xFF, l, l)) << kMaskPalette[k].name;
        EXPECT_EQ(kMaskPalette[8 + k].value, rgb(l, l, 0xFF)) << kMaskPalette[8 + k].name;
    }
}

TEST(MaskCheck, SnapsNearColoursAndReportsBlends) {
    struct TCase {
        TColor in;
        TColor out;  // clInvalid: ambiguous, left as it was
    };
    const TCase cases[] = {
        {clBlack, clBlack},
        {mask::red0, mask::red0},
        {mask::rose, mask::rose},
        {rgb(0xFA, 0x05, 0x03), mask::red0},  // rendering noise round a flat colour
        {rgb(0x04, 0x02, 0x06), clBlack},
        {rgb(0xE3, 0xE3, 0xFF), mask::blue7},  // 0xE0 steps stay apart from white
        {rgb(0xFF, 0xFF, 0xFD), mask::white},
        {rgb(0x80, 0x00, 0x00), mask::darkRed},
        {rgb(0x40, 0x00, 0x00), clInvalid},  // a red edge a quarter over black
        {rgb(0xFF, 0x2F, 0x2F), clInvalid},  // between red1 and red2
        {rgb(0x40, 0x40, 0x40), clInvalid},
    };
    // One column for each case. The second row is plain black, which must add nothing to the
    // ambiguous count.
    TBitmap mask(std::size(cases), 2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        mask.canvas().setPixel(int(i), 0, cases[i].in);
        mask.canvas().setPixel(int(i), 1, clBlack);
    }
    // Works in place: mask holds the snapped pixels afterwards, while the result describes those
    // that could not be decided.
    const TMaskCheck check = snapToMaskPalette(mask);
    std::vector<TPoint> expectedAmbiguous;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // An ambiguous pixel keeps its input colour, so the author can still find it in the
        // picture. Here columns 8, 9 and 10 are such pixels, and the expected list is (8,0),
        // (9,0), (10,0).
        const TColor expected = cases[i].out == clInvalid ? cases[i].in : cases[i].out;
        EXPECT_EQ(mask.canvas().pixel(int(i), 0), expected) << "case " << i;
        if (cases[i].out == clInvalid) expectedAmbiguous.push_back({int(i), 0});
    }
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.ambiguousCount, expectedAmbiguous.size());
    EXPECT_EQ(check.firstAmbiguous, expectedAmbiguous);
}

TEST(MaskCheck, ReportsOnlyTheFirstFewOfManyBlends) {
    TBitmap mask(100, 1);
    // The count and the list have separate limits: all 100 pixels are counted, but fewer than 10
    // positions are kept, so a badly blurred mask gives a short report. The list starts at the
    // first pixel scanned.
    mask.canvas().brush.color = rgb(0x80, 0x80, 0x20);
    mask.canvas().fillRect({0, 0, 100, 1});
    const TMaskCheck check = snapToMaskPalette(mask);
    EXPECT_EQ(check.ambiguousCount, 100u);
    ASSERT_FALSE(check.firstAmbiguous.empty());
    EXPECT_LT(check.firstAmbiguous.size(), 10u);
    EXPECT_EQ(check.firstAmbiguous.front(), (TPoint{0, 0}));
}

// A scene source as the rooms use them: the shapes are defined once and both layers
// draw them, the picture in its colours and the mask by palette names.
constexpr const char* kSceneSvg = R"(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="30">
  <defs><circle id="ball" cx="20" cy="15" r="9.3"/><rect id="door" x="2.5" y="2.5" width="5" height="20"/></defs>
  <g id="picture">
    <rect width="40" height="30" fill="#345678"/>
    <use xlink:href="#ball" fill="#c08040"/><use xlink:href="#door" fill="#603010"/>
  </g>
  <g id="mask" shape-rendering="geometricPrecision">
    <use xlink:href="#ball" class="red3"/><use xlink:href="#door" class="cyan"/>
  </g>
  <g id="maskBlurred"><use xlink:href="#ball" class="red3" opacity="0.5"/></g>
</svg>)";

TEST(RenderPicture, MaskLayersComeOutInPaletteColoursOnly) {
    TScratch scratch;
    const std::string file = scratch.write("scene.svg", kSceneSvg);
    // The text after '#' is the id of the group to draw, so one file yields both the mask and the
    // picture.
    const TBitmap mask = renderPicture(parseSvgSource(file + "#mask"));
    const TBitmap picture = renderPicture(parseSvgSource(file + "#picture"));
    ASSERT_EQ(mask.width(), 40);
    ASSERT_EQ(mask.height(), 30);
    std::set<TColor> colours;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) colours.insert(mask.canvas().pixel(x, y));
    // Set equality works both ways: no blended edge colour is left over, and neither shape has
    // vanished. It holds although the shapes have fractional edges, such as the door's left side
    // at x = 2.5.
    EXPECT_EQ(colours, (std::set<TColor>{clBlack, mask::red3, mask::cyan}));
    // Both layers place the shapes at the same pixels.
    EXPECT_EQ(mask.canvas().pixel(20, 15), mask::red3);
    EXPECT_EQ(picture.canvas().pixel(20, 15), rgb(0xC0, 0x80, 0x40));
    // The door spans x 2.5 to 7.5 and y 2.5 to 22.5, so (4, 10) is well inside it and no edge
    // blending reaches the pixel.
    EXPECT_EQ(mask.canvas().pixel(4, 10), mask::cyan);
    EXPECT_EQ(picture.canvas().pixel(4, 10), rgb(0x60, 0x30, 0x10));
    EXPECT_EQ(mask.canvas().pixel(35, 25), clBlack);
    // The picture layer keeps its smooth edges.
    bool smoothEdge = false;
    // Row 15 crosses the door and the ball. The door covers half of column 2, so a smooth picture
    // must have a colour there that is none of the three flat ones.
    for (int x = 0; x < 40; ++x) {
        const TColor c = picture.canvas().pixel(x, 15);
        smoothEdge |=
            c != rgb(0x34, 0x56, 0x78) && c != rgb(0xC0, 0x80, 0x40) && c != rgb(0x60, 0x30, 0x10);
    }
    EXPECT_TRUE(smoothEdge);
}

TEST(RenderPicture, FailsOnAmbiguousMasksAndMissingSources) {
    TScratch scratch;
    const std::string file = scratch.write("scene.svg", kSceneSvg);
    try {
        renderPicture(parseSvgSource(file + "#maskBlurred"));
        // FAIL() returns from the test instead of throwing, so the handler below can't swallow it.
        FAIL() << "a half-transparent mask region was accepted";
    } catch (const std::runtime_error& e) {
        // The message has to name the layer as well as the reason, since one file holds several.
        EXPECT_NE(std::string(e.what()).find("maskBlurred"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("between mask colours"), std::string::npos)
            << e.what();
    }
    // Three different failures share one exception type: a layer id that is not in the file, a
    // file that does not exist, and a drawing that gives no size.
    EXPECT_THROW(renderPicture(parseSvgSource(file + "#nosuchlayer")), std::runtime_error);
    EXPECT_THROW(renderPicture(parseSvgSource(scratch.path("missing.svg"))), std::runtime_error);
    const std::string sizeless =
        scratch.write("sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
    EXPECT_THROW(renderPicture(parseSvgSource(sizeless)), std::runtime_error);
    // A face that is not installed would be replaced by whatever the machine has.
    const std::string unknownFace =
        scratch.write("text.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">
          <text y="8" font-family="IPAMincho">霧</text>
          <text y="8" style="font-family: 'No Such Face Anywhere'">霧</text></svg>)");
    // The made-up face is set in a style declaration on the second text. Where IPAMincho is
    // installed, this passes only if style is read as well as the font-family attribute, and if
    // the check goes on past the first text.
    EXPECT_THROW(renderPicture(parseSvgSource(unknownFace)), std::runtime_error);
}

TEST(RenderSvg, QuarterTurnsAreClockwise) {
    TScratch scratch;
    // A white pixel at the top left corner of a 4×4 picture.
    const std::string file =
        scratch.write("corner.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
          <rect width="1" height="1" fill="#fff"/></svg>)");
    // Four bytes to a pixel with alpha last: in a 4-wide image, (3, 0) is at (0*4+3)*4+3 = 15.
    // Undrawn pixels stay transparent, so alpha alone tells where the square went.
    const auto alphaAt = [](const TRgbaImage& image, int x, int y) {
        return image.rgba[(std::size_t(y) * image.width + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(renderSvg({file, ""}, 0), 0, 0), 255);
    // One clockwise turn moves (x, y) to (3-y, x), so the corner goes (0,0), (3,0), (3,3), (0,3).
    // A counter-clockwise turn would swap the results for 1 and 3.
    EXPECT_EQ(alphaAt(renderSvg({file, ""}, 1), 3, 0), 255);
    EXPECT_EQ(alphaAt(renderSvg({file, ""}, 2), 3, 3), 255);
    EXPECT_EQ(alphaAt(renderSvg({file, ""}, 3), 0, 3), 255);
    EXPECT_EQ(alphaAt(renderSvg({file, ""}, 1), 0, 0), 0);
}

TEST(BuiltinPictures, HoldEighteenDifferentItemIconsAndTheWindowIcon) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int item = 1; item <= kItemIconCount; ++item) {
        const auto pixels = itemIconPixels(item);
        ASSERT_EQ(pixels.size(), kBuiltinPictureBytes) << "item " << item;
        // Not one flat colour: something is drawn on the tile.
        EXPECT_GT(std::set<std::uint8_t>(pixels.begin(), pixels.end()).size(), 16u) << item;
        // Whole pixel arrays are the set's keys, so two items with the same picture would leave
        // the set one short of the count.
        seen.emplace(pixels.begin(), pixels.end());
    }
    EXPECT_EQ(seen.size(), std::size_t(kItemIconCount));
    // Item numbers start at 1. Numbers on either side of the range give an empty result rather
    // than an exception.
    EXPECT_TRUE(itemIconPixels(0).empty());
    EXPECT_TRUE(itemIconPixels(kItemIconCount + 1).empty());
    EXPECT_EQ(windowIconPixels().size(), kBuiltinPictureBytes);
}

TEST(BuiltinPictures, SourceNeedsEighteenIconsOfTheRightSize) {
    const TBitmap icon = patterned(kBuiltinPictureSide, kBuiltinPictureSide, 5);
    // Identical icons are fine here: the writer checks the number and the size of the pictures,
    // not whether they differ.
    std::vector<TBitmap> items(kItemIconCount, icon);
    const std::string source = writeBuiltinPictures(icon, items);
    EXPECT_NE(source.find("itemIconPixels"), std::string::npos);
    items.pop_back();
    EXPECT_THROW(writeBuiltinPictures(icon, items), std::invalid_argument);
    // Brings the list back to its full length, so that only the size of the last icon can be the
    // cause of the exception.
    items.push_back(patterned(31, 32, 5));
    EXPECT_THROW(writeBuiltinPictures(icon, items), std::invalid_argument);
}

}  // namespace
}  // namespace kiri::art
