/*
 * Pins down what the cursor reader takes from a good file, which files it refuses, and how a
 * cursor's steps follow the clock. Files are built in memory from a TAniSpec or a TPicture,
 * changed where a test needs it and passed to parseAniCursor, which returns frames and steps or
 * throws EPlatformError. loadAniCursor is tried with real paths and answers with null instead of
 * an exception. The timing test fills a TAniCursor by hand and needs no file. The default spec has
 * two frames and three steps, and its rate and sequence tables have to match that step count.
 */
#include "platform/ani_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ani_fixtures.h"
#include "platform/errors.h"

namespace kiri {
namespace {

using namespace ani_fixtures;

// A pixel is four bytes, blue first, in rows without padding from the top down. In a frame 2 wide
// the pixel at 1, 1 starts at byte (1 * 2 + 1) * 4 = 12.
TColor colourAt(const TAniFrame& f, int x, int y) {
    const std::uint8_t* p = f.bgra.data() + (y * f.width + x) * 4;
    return rgb(p[2], p[1], p[0]);
}

// The fourth byte of the pixel, 0 for clear and 255 for solid. The caller keeps x and y inside the
// frame.
int alphaAt(const TAniFrame& f, int x, int y) {
    return f.bgra[(y * f.width + x) * 4 + 3];
}

TEST(AniCursor, ReadsFramesStepsAndHotSpots) {
    const TAniCursor c = parseAniCursor(aniFile({}));
    ASSERT_EQ(c.frames.size(), 2u);
    // Each step pairs an entry of the sequence 0, 1, 0 with the rate at the same place in 10, 5,
    // 20, so frame 0 comes twice with different lengths.
    EXPECT_EQ(c.steps, (std::vector<TAniStep>{{0, 10}, {1, 5}, {0, 20}}));
    const TAniFrame& f = c.frames[1];
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.hotSpot, (TPoint{1, 0}));
    EXPECT_EQ(colourAt(f, 0, 0), rgb(0, 0xFF, 0));  // top row first, although stored last
    EXPECT_EQ(colourAt(f, 1, 1), clWhite);
    EXPECT_EQ(alphaAt(f, 0, 0), 255);
    EXPECT_EQ(alphaAt(f, 1, 0), 0);  // the AND mask lets the screen through
    // One entry per pixel from the top row down, not packed bits; the 1 belongs to the pixel at 1,
    // 0, whose alpha is 0 above.
    EXPECT_EQ(f.mask, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    EXPECT_EQ(colourAt(c.frames[0], 0, 0), rgb(0, 0, 0xFF));
}

TEST(AniCursor, WithoutTablesStepsFollowTheFramesAtTheHeaderRate) {
    TAniSpec s;
    s.rates.reset();
    s.sequence.reset();
    // Without a sequence the steps go through the frames in order, so the count equals the two
    // icons. Three steps would be refused, as one of the malformed files shows.
    s.stepCount = 2;
    s.defaultRate = 7;
    EXPECT_EQ(parseAniCursor(aniFile(s)).steps, (std::vector<TAniStep>{{0, 7}, {1, 7}}));
}

TEST(AniCursor, ReadsEveryColourDepth) {
    // 9 pixels wide so that rows need padding at every depth; palette colours and
    // true colours are both checked at the row's last pixel.
    struct TCase {
        int bits;
        std::vector<std::uint32_t> palette;
        std::uint32_t last;  // value of the last pixel of the top row
        TColor expected;
    };
    const std::vector<TCase> cases = {
        {1, {0x000000, 0x123456}, 1, rgb(0x12, 0x34, 0x56)},
        {4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xABCDEF}, 15, rgb(0xAB, 0xCD, 0xEF)},
        {8, std::vector<std::uint32_t>(200, 0x010203), 199, rgb(1, 2, 3)},
        {24, {}, 0x00102030, rgb(0x10, 0x20, 0x30)},
        {32, {}, 0x00102030, rgb(0x10, 0x20, 0x30)},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.bits);
        TPicture p;
        p.width = 9;
        p.height = 3;
        p.bits = tc.bits;
        p.palette = tc.palette;
        p.pixels.assign(27, 0);
        // Index 8 ends the top row. At 1 bit it is the first bit of the row's second byte, at 4
        // bits the high half of the fifth, so a reader that mishandles partly filled bytes returns
        // the wrong colour.
        p.pixels[8] = tc.last;
        p.mask.assign(27, 0);
        // Only the top-left pixel is masked out. In the 32-bit case the alpha byte is 0 in every
        // pixel and 255 is still expected at the last one, so an alpha channel of nothing but
        // zeros leaves the mask in charge.
        p.mask[0] = 1;
        TAniSpec s;
        // The hot spot 8, 2 is the bottom-right pixel of a picture 9 by 3, the last place still
        // inside it.
        s.icons = {iconFile({{dib(p), 9, 3, {8, 2}}})};
        s.stepCount = 1;
        s.rates.reset();
        s.sequence.reset();
        const TAniFrame f = parseAniCursor(aniFile(s)).frames.at(0);
        EXPECT_EQ(colourAt(f, 8, 0), tc.expected);
        EXPECT_EQ(alphaAt(f, 8, 0), 255);
        EXPECT_EQ(alphaAt(f, 0, 0), 0);
        EXPECT_EQ(f.hotSpot, (TPoint{8, 2}));
    }
}

TEST(AniCursor, AlphaChannelOfA32BitFrameWinsOverItsMask) {
    TPicture p;
    p.bits = 32;
    // The mask would clear both top pixels and leave the lower two solid. As some alpha values
    // here are not zero, they are used instead, and the 0x80 at 0, 0 survives a mask bit of 1.
    p.pixels = {0x80FF0000, 0x00000000, 0xFF00FF00, 0xFF0000FF};
    p.mask = {1, 1, 0, 0};
    TAniSpec s;
    s.icons = {iconFile({{dib(p), 2, 2, {}}})};
    s.stepCount = 1;
    s.rates.reset();
    s.sequence.reset();
    const TAniFrame f = parseAniCursor(aniFile(s)).frames.at(0);
    EXPECT_EQ(alphaAt(f, 0, 0), 0x80);
    EXPECT_EQ(alphaAt(f, 1, 0), 0);
    EXPECT_EQ(alphaAt(f, 0, 1), 0xFF);
    // Red stays at 0xFF under an alpha of 0x80, so the reader does not multiply colours by alpha.
    EXPECT_EQ(colourAt(f, 0, 0), rgb(0xFF, 0, 0));
}

TEST(AniCursor, TakesThePictureNearest32AndCentresAnIconsHotSpot) {
    TPicture small;  // 2x2
    small.pixels.assign(4, 0x0000FF);
    small.mask.assign(4, 0);
    TPicture big = small;
    // 30 is 2 away from 32, the small picture's 2 is 30 away. The small one is stored first, so
    // simply taking the first picture would fail here.
    big.width = big.height = 30;
    big.pixels.assign(900, 0x00FF00);
    big.mask.assign(900, 0);
    TAniSpec s;
    // The trailing 1 writes an icon, whose directory holds 1 and 32 where a cursor has its hot
    // spot. The reader has to ignore these and take the middle, 30 / 2 = 15.
    s.icons = {iconFile({{dib(small), 2, 2, {}}, {dib(big), 30, 30, {}}}, 1)};
    s.stepCount = 1;
    s.rates.reset();
    s.sequence.reset();
    const TAniFrame f = parseAniCursor(aniFile(s)).frames.at(0);
    EXPECT_EQ(f.width, 30);
    EXPECT_EQ(colourAt(f, 0, 0), rgb(0, 0xFF, 0));
    EXPECT_EQ(f.hotSpot, (TPoint{15, 15}));
}

TEST(AniCursor, SkipsOtherChunksAndKeepsOddSizedOnesAligned) {
    TAniSpec s;
    // Data of three and of seven bytes is followed by a padding byte that the chunk's size leaves
    // out. A reader stepping by the size alone would look for the next chunk one byte early.
    s.extraChunks = {chunk("junk", TBytes{1, 2, 3}),
                     list("INFO", {chunk("INAM", TBytes{'a', 'r', 'r', 'o', 'w', 0, 0})})};
    EXPECT_EQ(parseAniCursor(aniFile(s)).frames.size(), 2u);
}

// A file of the good shape, changed in one way each.
struct TMalformed {
    const char* what;
    std::function<TBytes()> make;
};

// The change is made before the icon is wrapped, so the chunk, list and RIFF sizes around it still
// fit and the fault stays inside the icon.
TBytes withIcon(const std::function<void(TBytes&)>& change) {
    TBytes icon = smallCursor(0x0000FF);
    change(icon);
    TAniSpec s;
    s.icons = {icon};
    s.stepCount = 1;
    s.rates.reset();
    s.sequence.reset();
    return aniFile(s);
}

// The change is made to the description, so aniFile still writes outer sizes that fit the result.
TBytes withSpec(const std::function<void(TAniSpec&)>& change) {
    TAniSpec s;
    change(s);
    return aniFile(s);
}

// Offsets of the header fields of the one picture of smallCursor().
constexpr std::size_t kDib = 6 + 16;

// kDib is 22, where the picture's header starts. Its width is at kDib + 4, the doubled height at +
// 8, the planes at + 12, the depth at + 14 and the compression at + 16.
TEST(AniCursor, RejectsMalformedFiles) {
    // The icon cases patch smallCursor(), 86 bytes long, by position: type at 2, count at 4, hot
    // spot at 10, picture size at 14, picture offset at 18. A count of 9, for example, needs a
    // directory up to byte 6 + 9 * 16 = 150, more than there is.
    const std::vector<TMalformed> cases = {
        {"empty", [] { return TBytes{}; }},
        {"not RIFF",
         [] {
             TBytes f = aniFile({});
             f[3] = 'X';
             return f;
         }},
        {"not ACON",
         [] {
             TBytes f = aniFile({});
             f[8] = 'X';
             return f;
         }},
        {"RIFF size beyond the file",
         [] {
             TBytes f = aniFile({});
             // The right value is the file's size less 8, as the tag and the size field are not
             // counted. Less 7 claims a single byte too many.
             patch32(f, 4, static_cast<std::uint32_t>(f.size() - 7));
             return f;
         }},
        {"truncated",
         [] {
             TBytes f = aniFile({});
             f.resize(f.size() / 2);
             return f;
         }},
        {"chunk larger than its list",
         [] {
             // The icon's size runs past the end of its list, though not past the file.
             TBytes icon = chunk("icon", smallCursor(0));
             // Counts the chunk's own 8 header bytes as data: 94 is written where the icon has 86
             // bytes.
             patch32(icon, 4, static_cast<std::uint32_t>(icon.size()));
             TBytes fram = {'f', 'r', 'a', 'm'};
             fram.insert(fram.end(), icon.begin(), icon.end());
             TAniSpec s;
             s.icons = {};
             s.frameCount = 1;
             s.stepCount = 1;
             s.rates.reset();
             s.sequence.reset();
             s.extraChunks = {chunk("LIST", fram), chunk("junk", TBytes(64, 0))};
             return aniFile(s);
         }},
        {"no anih",
         [] {
             TBytes f = aniFile({});
             // Byte 12 is the first letter of the header chunk's name, after RIFF, the size and
             // ACON. Other chunks are skipped, so the file is left without a header.
             f[12] = 'X';
             return f;
         }},
        {"short anih", [] { return withSpec([](TAniSpec& s) { s.headerSize = 32; }); }},
        {"anih size field", [] { return withSpec([](TAniSpec& s) { s.headerField = 40; }); }},
        {"two anih",
         [] { return withSpec([](TAniSpec& s) { s.extraChunks = {chunk("anih", TBytes(36))}; }); }},
        {"raw frames", [] { return withSpec([](TAniSpec& s) { s.flags = 2; }); }},
        {"no frames", [] { return withSpec([](TAniSpec& s) { s.frameCount = 0; }); }},
        {"more frames than icons", [] { return withSpec([](TAniSpec& s) { s.frameCount = 3; }); }},
        {"fewer frames than icons", [] { return withSpec([](TAniSpec& s) { s.frameCount = 1; }); }},
        {"no frame list",
         [] {
             TBytes f = aniFile({});
             const std::string_view fram = "fram";
             // Renames the list in place, so the sizes around it still fit and only its type is
             // unknown.
             std::search(f.begin(), f.end(), fram.begin(), fram.end())[3] = 'x';
             return f;
         }},
        {"two frame lists",
         [] { return withSpec([](TAniSpec& s) { s.extraChunks = {list("fram", {})}; }); }},
        {"no steps",
         [] {
             return withSpec([](TAniSpec& s) {
                 // Tables of three entries would not match zero steps either, so both go and the
                 // step count is the only thing wrong.
                 s.stepCount = 0;
                 s.rates.reset();
                 s.sequence.reset();
             });
         }},
        {"more steps than frames",
         [] {
             return withSpec([](TAniSpec& s) {
                 // The default of 3 steps stays while there are 2 icons; with no sequence the
                 // third step has no frame to show.
                 s.rates.reset();
                 s.sequence.reset();
             });
         }},
        {"sequence names a missing frame",
         [] {
             // Frames count from 0, so with two icons 2 is the first number out of range.
             return withSpec([](TAniSpec& s) { s.sequence = std::vector<std::uint32_t>{0, 2, 0}; });
         }},
        {"sequence flag without a sequence",
         [] {
             return withSpec([](TAniSpec& s) {
                 s.sequence.reset();
                 s.flags = 3;
                 // Two steps for two frames would be right without a sequence, which leaves the
                 // flag as the only objection.
                 s.stepCount = 2;
                 s.rates.reset();
             });
         }},
        {"sequence of the wrong size",
         [] {
             return withSpec([](TAniSpec& s) { s.sequence = std::vector<std::uint32_t>{0, 1}; });
         }},
        {"rates of the wrong size",
         [] {
             return withSpec([](TAniSpec& s) { s.rates = std::vector<std::uint32_t>{1, 2, 3, 4}; });
         }},
        {"a step of no length",
         [] {
             return withSpec([](TAniSpec& s) { s.rates = std::vector<std::uint32_t>{1, 0, 3}; });
         }},
        {"a default rate of zero",
         [] {
             return withSpec([](TAniSpec& s) {
                 // The default rate counts only where there is no rate table, so the table has to
                 // go for the zero to matter.
                 s.rates.reset();
                 s.defaultRate = 0;
             });
         }},
        {"icon reserved field", [] { return withIcon([](TBytes& i) { i[0] = 1; }); }},
        {"icon type", [] { return withIcon([](TBytes& i) { i[2] = 3; }); }},
        {"icon without pictures", [] { return withIcon([](TBytes& i) { i[4] = 0; }); }},
        {"icon directory cut off", [] { return withIcon([](TBytes& i) { i[4] = 9; }); }},
        {"picture beyond its chunk",
         [] { return withIcon([](TBytes& i) { patch32(i, 18, 0xFFFFFFF0u); }); }},
        {"picture longer than its chunk",
         [] { return withIcon([](TBytes& i) { patch32(i, 14, 0x1000); }); }},
        {"PNG picture",
         [] {
             return withIcon([](TBytes& i) {
                 const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
                 // Puts the PNG signature over the start of the bitmap header. Icon files may hold
                 // PNG pictures, but this reader refuses them.
                 std::copy(png, png + 8, i.begin() + kDib);
             });
         }},
        {"core bitmap header", [] { return withIcon([](TBytes& i) { patch32(i, kDib, 12); }); }},
        {"zero width", [] { return withIcon([](TBytes& i) { patch32(i, kDib + 4, 0); }); }},
        {"too wide", [] { return withIcon([](TBytes& i) { patch32(i, kDib + 4, 257); }); }},
        {"negative height",
         [] { return withIcon([](TBytes& i) { patch32(i, kDib + 8, 0xFFFFFFFCu); }); }},
        {"odd doubled height", [] { return withIcon([](TBytes& i) { patch32(i, kDib + 8, 3); }); }},
        {"two planes", [] { return withIcon([](TBytes& i) { i[kDib + 12] = 2; }); }},
        {"16-bit colour", [] { return withIcon([](TBytes& i) { i[kDib + 14] = 16; }); }},
        {"compressed", [] { return withIcon([](TBytes& i) { i[kDib + 16] = 1; }); }},
        {"pixels cut off", [] { return withIcon([](TBytes& i) { patch32(i, kDib + 4, 200); }); }},
        {"hot spot outside", [] { return withIcon([](TBytes& i) { i[10] = 2; }); }},
        {"palette larger than the depth allows",
         [] {
             TPicture p;
             p.bits = 1;
             // One bit can tell two colours apart, and three are given.
             p.palette = {0, 0, 0};
             p.pixels.assign(4, 0);
             p.mask.assign(4, 0);
             return withIcon([&](TBytes& i) { i = iconFile({{dib(p), 2, 2, {}}}); });
         }},
        {"colour index beyond the palette",
         [] {
             TPicture p;
             p.bits = 4;
             p.palette = {0, 0};
             // With two palette entries the highest index is 1. The 2 fits into four bits but has
             // no colour.
             p.pixels = {0, 1, 2, 0};
             p.mask.assign(4, 0);
             return withIcon([&](TBytes& i) { i = iconFile({{dib(p), 2, 2, {}}}); });
         }},
    };
    for (const TMalformed& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Built outside the expectation, so that only a throw from the parser can satisfy it.
        const TBytes file = tc.make();
        EXPECT_THROW(parseAniCursor(file), EPlatformError);
    }
}

TEST(AniCursor, AFileThatCannotBeReadGivesANullCursor) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("ani_cursor_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of its statement, so the bytes are written
    // out before the path goes to the reader.
    const auto write = [&](const std::string& name, const TBytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    EXPECT_EQ(loadAniCursor((dir / "missing.ani").string()), nullptr);
    EXPECT_EQ(loadAniCursor(dir.string()), nullptr);  // a folder
    // Four bytes end before the RIFF size. What is an exception from the parser comes back as null
    // here.
    EXPECT_EQ(loadAniCursor(write("bad.ani", TBytes{'R', 'I', 'F', 'F'})), nullptr);
    const auto good = loadAniCursor(write("left.ani", aniFile({})));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->frames.size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST(AniCursor, StepsFollowTheClockAndChangesAreOnlyWhereTheFrameDoes) {
    TAniCursor c;
    // The frames stay empty, since the timing goes by the steps and their frame numbers.
    c.frames.resize(2);
    // 6 jiffies = 100 ms; the two middle steps show the same frame.
    c.steps = {{0, 6}, {1, 6}, {1, 6}, {0, 12}};
    EXPECT_EQ(c.cycleJiffies(), 30);
    // 1234 ms is two cycles of 500 ms and 234 ms more, which is step 2; frame 1 lasts until 300 in
    // the cycle, so the next change is at 1300. From 300 on, the last step and the first of the
    // next round both show frame 0, so that change comes at 600 and not at 500.
    const struct {
        std::int64_t ms;
        std::size_t step;
        std::int64_t nextChange;
    } cases[] = {
        {0, 0, 100},   {99, 0, 100},  {100, 1, 300}, {250, 2, 300},
        {300, 3, 600}, {499, 3, 600}, {500, 0, 600}, {1234, 2, 1300},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.ms);
        EXPECT_EQ(c.stepAt(tc.ms), tc.step);
        EXPECT_EQ(c.nextChangeAt(tc.ms), tc.nextChange);
        EXPECT_NE(c.steps[c.stepAt(tc.nextChange)].frame, c.steps[tc.step].frame);
    }
    // Jiffies that do not fall on whole milliseconds: the change is seen at once.
    c.steps = {{0, 1}, {1, 1}};
    // A jiffy is 1000 / 60, about 16.67 ms, and the answer is rounded up. Rounded down to 16, a
    // caller waking at that time would still find step 0.
    EXPECT_EQ(c.nextChangeAt(0), 17);
    EXPECT_EQ(c.stepAt(17), 1u);
    EXPECT_EQ(c.stepAt(16), 0u);

    // -1 means that the picture never changes, here because both steps show frame 1 and below
    // because there is a single step.
    c.steps = {{1, 5}, {1, 9}};
    EXPECT_EQ(c.nextChangeAt(0), -1);
    c.steps = {{0, 5}};
    EXPECT_EQ(c.nextChangeAt(12345), -1);
}

}  // namespace
}  // namespace kiri
