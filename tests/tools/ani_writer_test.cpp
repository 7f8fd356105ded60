/*
 * Takes apart the bytes writeAni produces and compares them with the cursor they came from. Small
 * readers fetch little-endian numbers and tags, chunks() walks a range of the RIFF structure, and
 * expectCursorFile() checks the cursor file inside one icon chunk down to single pixels. Further
 * tests send the output through the game's own parser and make sure that invalid cursors are
 * refused. The frames come from frame(), whose pattern makes swapped channels, flipped rows or
 * exchanged frames show up.
 */
#include "ani/ani_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ani_cursor.h"

namespace kiri::ani {
namespace {

// Little-endian. The top byte is converted before its shift because a byte of 0x80 or more,
// promoted to int, would not fit after moving up 24 bits. at() throws when the offset lies past
// the end.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | std::uint32_t(b.at(at + 3)) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b.at(at) | b.at(at + 1) << 8);
}
// Reads four bytes with no bounds check, so the caller must know that they exist.
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

struct TChunk {
    std::string id;
    std::size_t data;  // offset of the chunk's data
    // As stored in the file: without the eight bytes of id and size, and without padding.
    std::uint32_t size;
};

// The chunks between begin and end, each checked to lie inside that range.
std::vector<TChunk> chunks(const std::vector<std::uint8_t>& b, std::size_t begin, std::size_t end) {
    std::vector<TChunk> out;
    for (std::size_t pos = begin; pos < end;) {
        EXPECT_LE(pos + 8, end);
        const TChunk c{tag(b, pos), pos + 8, u32(b, pos + 4)};
        EXPECT_LE(c.data + c.size, end) << c.id;
        out.push_back(c);
        // RIFF chunks start at even offsets, and the padding byte is not part of the stored size:
        // data of 5 bytes advances by 6, data of 36 bytes by 36.
        pos = c.data + c.size + (c.size & 1);
    }
    return out;
}

// The seed makes frames of one size differ. Values wrap at 256, so alpha takes many levels. A
// frame needs at least two pixels, because the alpha of the second is set below.
art::TRgbaImage frame(int w, int h, std::uint8_t seed) {
    art::TRgbaImage f{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (std::size_t i = 0; i < f.rgba.size(); ++i) f.rgba[i] = std::uint8_t(i * 7 + seed);
    // A clear pixel at the top left, a solid one next to it.
    f.rgba[3] = 0;
    f.rgba[7] = 255;
    return f;
}

// What one frame's cursor file must hold, checked field by field.
void expectCursorFile(const std::vector<std::uint8_t>& b, const TChunk& icon,
                      const art::TRgbaImage& f, int hotX, int hotY) {
    const std::size_t at = icon.data;
    EXPECT_EQ(u16(b, at), 0);
    EXPECT_EQ(u16(b, at + 2), 2);  // a cursor, not an icon
    EXPECT_EQ(u16(b, at + 4), 1);
    // Width and height have one byte each here, which is why a frame 256 wide appears among the
    // refused cursors.
    EXPECT_EQ(b[at + 6], f.width);
    EXPECT_EQ(b[at + 7], f.height);
    // In a cursor's directory entry these two fields hold the hot spot.
    EXPECT_EQ(u16(b, at + 10), hotX);
    EXPECT_EQ(u16(b, at + 12), hotY);
    const std::uint32_t imageSize = u32(b, at + 14);
    const std::uint32_t imageAt = u32(b, at + 18);
    // 6 bytes of file header plus 16 for the single directory entry.
    EXPECT_EQ(imageAt, 22u);
    // The image must end exactly where the chunk's data does, with nothing left over.
    EXPECT_EQ(imageAt + imageSize, icon.size);

    const std::size_t dib = at + imageAt;
    EXPECT_EQ(u32(b, dib), 40u);
    EXPECT_EQ(u32(b, dib + 4), std::uint32_t(f.width));
    // The height is doubled because the bitmap holds the colour rows and, after them, as many mask
    // rows.
    EXPECT_EQ(u32(b, dib + 8), std::uint32_t(f.height * 2));
    EXPECT_EQ(u16(b, dib + 12), 1);
    EXPECT_EQ(u16(b, dib + 14), 32);
    EXPECT_EQ(u32(b, dib + 16), 0u);
    // One bit per pixel, rounded up to whole 32-bit words: widths 5 and 32 both take 4 bytes a
    // row. A 5 by 3 frame therefore needs 40 + 60 + 12 = 112 bytes.
    const std::size_t maskRow = ((f.width + 31) / 32) * 4;
    EXPECT_EQ(imageSize, 40 + f.width * f.height * 4 + maskRow * f.height);

    // Colour rows bottom-up as blue, green, red, alpha; clear pixels hold zero.
    const std::size_t colour = dib + 40;
    const std::size_t andMask = colour + std::size_t(f.width) * f.height * 4;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const std::uint8_t* src = &f.rgba[(std::size_t(y) * f.width + x) * 4];
            const std::size_t px = colour + (std::size_t(f.height - 1 - y) * f.width + x) * 4;
            const bool clear = src[3] == 0;
            EXPECT_EQ(b[px], clear ? 0 : src[2]);
            EXPECT_EQ(b[px + 1], clear ? 0 : src[1]);
            EXPECT_EQ(b[px + 2], clear ? 0 : src[0]);
            EXPECT_EQ(b[px + 3], src[3]);
            // Mask rows run bottom-up too, and the leftmost pixel is the highest bit: x = 4 is bit
            // 3 of the row's first byte. A set bit marks a clear pixel.
            const std::uint8_t bits = b[andMask + (f.height - 1 - y) * maskRow + x / 8];
            EXPECT_EQ((bits >> (7 - x % 8)) & 1, clear ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(AniWriter, WritesTheRiffLayoutWithCursorFrames) {
    const TAnimatedCursor cursor{
        {frame(32, 32, 1), frame(32, 32, 2), frame(32, 32, 3)}, {9, 9, 9}, 16, 1};
    const std::vector<std::uint8_t> b = writeAni(cursor);
    ASSERT_GE(b.size(), 12u);
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes together.
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "ACON");

    // The chunks begin after the 12 bytes of "RIFF", size and "ACON".
    const std::vector<TChunk> top = chunks(b, 12, b.size());
    ASSERT_EQ(top.size(), 2u);  // an even pace needs no rate chunk
    ASSERT_EQ(top[0].id, "anih");
    ASSERT_EQ(top[0].size, 36u);
    const std::size_t h = top[0].data;
    EXPECT_EQ(u32(b, h), 36u);
    EXPECT_EQ(u32(b, h + 4), 3u);   // frames
    EXPECT_EQ(u32(b, h + 8), 3u);   // steps
    EXPECT_EQ(u32(b, h + 28), 9u);  // jiffies per step
    EXPECT_EQ(u32(b, h + 32), 1u);  // frames are cursor files, shown in their own order

    ASSERT_EQ(top[1].id, "LIST");
    EXPECT_EQ(tag(b, top[1].data), "fram");
    // The list's size includes its "fram" type, so the walk starts 4 bytes into the data but still
    // ends at data plus size.
    const std::vector<TChunk> icons = chunks(b, top[1].data + 4, top[1].data + top[1].size);
    ASSERT_EQ(icons.size(), 3u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].id, "icon");
        expectCursorFile(b, icons[i], cursor.frames[i], 16, 1);
    }
}

// What the writer makes, the game's own reader reads back: frames, hot spot, pace.
TEST(AniWriter, TheGamesReaderReadsWhatItWrites) {
    const TAnimatedCursor cursor{{frame(32, 32, 1), frame(32, 32, 2)}, {5, 12}, 16, 1};
    const TAniCursor read = parseAniCursor(writeAni(cursor));
    ASSERT_EQ(read.frames.size(), 2u);
    ASSERT_EQ(read.steps.size(), 2u);
    // A step pairs a frame index with its duration. The durations differ, so an exchanged order or
    // a single shared pace would be noticed.
    EXPECT_EQ(read.steps[0], (TAniStep{0, 5}));
    EXPECT_EQ(read.steps[1], (TAniStep{1, 12}));
    for (std::size_t i = 0; i < 2; ++i) {
        const TAniFrame& f = read.frames[i];
        ASSERT_EQ(f.width, 32);
        ASSERT_EQ(f.height, 32);
        EXPECT_EQ(f.hotSpot, (TPoint{16, 1}));
        for (std::size_t p = 0; p < 32 * 32; ++p) {
            const std::uint8_t* src = &cursor.frames[i].rgba[p * 4];
            // The writer zeroes the colour of clear pixels, so only their alpha can survive the
            // round trip.
            if (src[3] == 0) {
                EXPECT_EQ(f.bgra[p * 4 + 3], 0) << p;
                continue;
            }
            // The source is stored red first and the reader's frame blue first, hence the crossed
            // indices.
            EXPECT_EQ(f.bgra[p * 4], src[2]) << p;
            EXPECT_EQ(f.bgra[p * 4 + 1], src[1]) << p;
            EXPECT_EQ(f.bgra[p * 4 + 2], src[0]) << p;
            EXPECT_EQ(f.bgra[p * 4 + 3], src[3]) << p;
        }
    }
}

TEST(AniWriter, UnevenPaceGetsARateChunkAndOddSizesPadTheirMaskRows) {
    // Durations 4 and 12 cannot share the header's single pace, and a width of 5 fills only part
    // of a mask row.
    const TAnimatedCursor cursor{{frame(5, 3, 1), frame(5, 3, 9)}, {4, 12}, 4, 2};
    const std::vector<std::uint8_t> b = writeAni(cursor);
    const std::vector<TChunk> top = chunks(b, 12, b.size());
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].id, "anih");
    ASSERT_EQ(top[1].id, "rate");
    ASSERT_EQ(top[1].size, 8u);
    EXPECT_EQ(u32(b, top[1].data), 4u);
    EXPECT_EQ(u32(b, top[1].data + 4), 12u);
    ASSERT_EQ(top[2].id, "LIST");
    const std::vector<TChunk> icons = chunks(b, top[2].data + 4, top[2].data + top[2].size);
    ASSERT_EQ(icons.size(), 2u);
    // The second frame is checked because it is found only if the first chunk's size is right.
    expectCursorFile(b, icons[1], cursor.frames[1], 4, 2);
}

TEST(AniWriter, RefusesCursorsItCannotWrite) {
    // Each entry breaks a rule about frames, hot spot or durations. A hot spot must lie inside the
    // frame, so x = 4 is already outside a width of 4, and a 4 by 4 frame needs 64 bytes where
    // "pixels missing" has 10.
    const std::map<std::string, TAnimatedCursor> bad = {
        {"no frames", {{}, {}, 0, 0}},
        {"frames of two sizes", {{frame(4, 4, 0), frame(4, 5, 0)}, {1, 1}, 0, 0}},
        {"a frame too wide", {{frame(256, 4, 0)}, {1}, 0, 0}},
        {"pixels missing", {{{4, 4, std::vector<std::uint8_t>(10)}}, {1}, 0, 0}},
        {"hot spot off the frame", {{frame(4, 4, 0)}, {1}, 4, 0}},
        {"negative hot spot", {{frame(4, 4, 0)}, {1}, 0, -1}},
        {"a duration missing", {{frame(4, 4, 0), frame(4, 4, 0)}, {1}, 0, 0}},
        {"a frame of no time", {{frame(4, 4, 0)}, {0}, 0, 0}},
    };
    for (const auto& [what, cursor] : bad)
        EXPECT_THROW(writeAni(cursor), std::invalid_argument) << what;
}

}  // namespace
}  // namespace kiri::ani
