/*
 * Checks the PNG encoder and decoder against each other and against files put together here byte
 * by byte. For reading, `header` and `deflated` make chunks, and `fileOf` joins them with the
 * signature, lengths and checksums. For writing, `chunksOf` splits the encoder's output into
 * chunks before the same bytes are decoded again. Since `fileOf` gives even a faulty file right
 * checksums, a refusal comes from the fault that was put in.
 */
#include "headless/png_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kiri {
namespace {

using TBytes = std::vector<std::uint8_t>;

// PNG keeps its numbers with the high byte first: 00 00 01 2C reads as 300. There must be four
// bytes from `at` on.
std::uint32_t be32(const TBytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void put32(TBytes& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

struct TChunk {
    std::string type;
    TBytes data;
};

// Walks the chunks after the 8-byte signature. Each has 4 bytes of length, 4 of type, n of data
// and 4 of checksum, hence the step of 12 + n; an empty IEND takes 12. The length is taken as
// given and the checksum is passed over, so this is meant for files fresh from the encoder.
std::vector<TChunk> chunksOf(const TBytes& png) {
    std::vector<TChunk> out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = be32(png, at);
        out.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                       TBytes(png.begin() + at + 8, png.begin() + at + 8 + n)});
        at += 12 + n;
    }
    return out;
}

// A PNG file made by hand from its chunks, each with its right checksum.
TBytes fileOf(const std::vector<TChunk>& chunks) {
    TBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const TChunk& c : chunks) {
        put32(out, static_cast<std::uint32_t>(c.data.size()));
        // The checksum covers the type and the data but not the length, so it starts here, after
        // the length is written.
        const std::size_t start = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.data.begin(), c.data.end());
        put32(out, static_cast<std::uint32_t>(
                       crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
    }
    return out;
}

// Makes the 13 bytes of an IHDR chunk. The defaults mean 8 bits a channel, colour type 2 (RGB) and
// no interlacing.
TChunk header(std::uint32_t w, std::uint32_t h, std::uint8_t bits = 8, std::uint8_t colour = 2,
              std::uint8_t interlace = 0) {
    TBytes data;
    put32(data, w);
    put32(data, h);
    data.insert(data.end(), {bits, colour, 0, 0, interlace});
    return {"IHDR", data};
}

TChunk deflated(const TBytes& raw) {
    // `compress` reads the buffer's capacity from `size` and puts the packed length there, so the
    // buffer starts at the worst case and is cut down afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    TBytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    return {"IDAT", packed};
}

// 2x4 pixels, one row under each of the four filters, worked out by hand.
const TBytes kFilteredRows = {1, 10, 20, 30, 30, 30, 30,   // Sub:     (10,20,30) (40,50,60)
                              4, 5,  5,  5,  10, 20, 30,   // Paeth:   (15,25,35) (50,70,90)
                              2, 1,  1,  1,  1,  1,  1,    // Up:      (16,26,36) (51,71,91)
                              3, 12, 17, 22, 25, 30, 35};  // Average: (20,30,40) (60,80,100)

// The last row also pins the rounding of the Average filter: the second pixel's red has 20 to its
// left and 51 above, (20 + 51) / 2 goes down to 35, and 35 + 25 gives 60.
TEST(PngCodec, ReadsRowsUnderEveryFilterInRgbOrder) {
    const TBitmap b = decodePng(fileOf({header(2, 4), deflated(kFilteredRows), {"IEND", {}}}));
    ASSERT_EQ(b.width(), 2);
    ASSERT_EQ(b.height(), 4);
    const TColor expected[4][2] = {{rgb(10, 20, 30), rgb(40, 50, 60)},
                                   {rgb(15, 25, 35), rgb(50, 70, 90)},
                                   {rgb(16, 26, 36), rgb(51, 71, 91)},
                                   {rgb(20, 30, 40), rgb(60, 80, 100)}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(b.canvas().pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(PngCodec, WritesAStandardFileThatReadsBackExactly) {
    // Flat colour, a gradient and noise, so that the rows choose different filters.
    TBitmap bitmap(300, 200);
    std::uint32_t seed = 1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            // The noise is the same in every run: unsigned arithmetic wraps at 32 bits, and the
            // seed is fixed.
            seed = seed * 1103515245 + 12345;
            const TColor c = y < 60    ? rgb(0x11, 0x22, 0x33)
                             : y < 130 ? rgb(x % 256, y, (x + y) % 256)
                                       : static_cast<TColor>(seed >> 8 & 0xFFFFFF);
            bitmap.canvas().setPixel(x, y, c);
        }
    const TBytes png = encodePng(bitmap);
    const auto chunks = chunksOf(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, header(300, 200).data);
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_EQ(be32(png, png.size() - 4), 0xAE426082u);  // the CRC every PNG ends with

    const TBitmap back = decodePng(png);
    EXPECT_TRUE(std::ranges::equal(back.bytes(), bitmap.bytes()));

    // A frame of flat colours, as most of the game's are, takes very little.
    TBitmap flat(640, 480);
    flat.canvas().brush.color = rgb(0x40, 0x80, 0xC0);
    flat.canvas().fillRect({20, 20, 500, 380});
    // Unpacked, the rows take 480 * (1 + 640 * 3) = 922,080 bytes, so the bound fails if the
    // encoder stops compressing well.
    EXPECT_LT(encodePng(flat).size(), 2000u);
}

TEST(PngCodec, RefusesWhatItCannotRead) {
    const TBytes good = fileOf({header(2, 4), deflated(kFilteredRows), {"IEND", {}}});
    // The unchanged file must be readable, or the refusals below would prove nothing.
    ASSERT_NO_THROW(decodePng(good));
    TBytes badFilter = kFilteredRows;
    // A row is 1 + 2 * 3 = 7 bytes, so index 7 is the filter byte of the second row; PNG defines
    // filters 0 to 4.
    badFilter[7] = 5;
    TBytes badChecksum = good;
    // The signature and IHDR take 8 + 25 bytes and the IDAT length 4, so byte 40 is the last
    // letter of the type, which the checksum covers.
    badChecksum[40] ^= 1;
    const struct {
        const char* what;
        TBytes file;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", TBytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"cut short", TBytes(good.begin(), good.end() - 20)},
        {"a wrong checksum", badChecksum},
        {"no header first", fileOf({deflated(kFilteredRows), header(2, 4), {"IEND", {}}})},
        {"a palette", fileOf({header(2, 4, 8, 3), deflated(kFilteredRows), {"IEND", {}}})},
        {"16 bits", fileOf({header(2, 4, 16), deflated(kFilteredRows), {"IEND", {}}})},
        {"interlaced", fileOf({header(2, 4, 8, 2, 1), deflated(kFilteredRows), {"IEND", {}}})},
        {"no pixels", fileOf({header(0, 4), deflated(kFilteredRows), {"IEND", {}}})},
        {"a huge size", fileOf({header(100000, 100000), deflated(kFilteredRows), {"IEND", {}}})},
        {"too few rows", fileOf({header(2, 5), deflated(kFilteredRows), {"IEND", {}}})},
        {"too many rows", fileOf({header(2, 3), deflated(kFilteredRows), {"IEND", {}}})},
        {"no data", fileOf({header(2, 4), {"IEND", {}}})},
        {"damaged data", fileOf({header(2, 4), {"IDAT", {1, 2, 3, 4}}, {"IEND", {}}})},
        {"an unknown filter", fileOf({header(2, 4), deflated(badFilter), {"IEND", {}}})},
        {"an unknown critical chunk",
         fileOf({header(2, 4), {"ABCD", {}}, deflated(kFilteredRows), {"IEND", {}}})},
    };
    for (const auto& c : cases) EXPECT_THROW(decodePng(c.file), EPngError) << c.what;
    // An ancillary chunk is skipped.
    EXPECT_NO_THROW(decodePng(
        fileOf({header(2, 4), {"tEXt", {'a', 0, 'b'}}, deflated(kFilteredRows), {"IEND", {}}})));
}

}  // namespace
}  // namespace kiri
