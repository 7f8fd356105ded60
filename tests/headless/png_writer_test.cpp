/*
 * Takes an encoded bitmap apart down to its raw rows and compares the header, the closing checksum
 * and two corner pixels. `chunksOf` splits the file, and `unstore` then opens the IDAT data
 * without zlib, which works as long as the writer stores its pixels uncompressed.
 */
#include "headless/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kiri {
namespace {

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct TChunk {
    std::string type;
    std::vector<std::uint8_t> data;
    // Kept as read from the file; `chunksOf` does not work it out again.
    std::uint32_t crc;
};

std::vector<TChunk> chunksOf(const std::vector<std::uint8_t>& png) {
    std::vector<TChunk> out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = be32(png, at);
        TChunk c;
        c.type.assign(png.begin() + at + 4, png.begin() + at + 8);
        c.data.assign(png.begin() + at + 8, png.begin() + at + 8 + n);
        c.crc = be32(png, at + 8 + n);
        out.push_back(c);
        at += 12 + n;
    }
    return out;
}

// The bytes inside a zlib stream made of stored blocks only.
std::vector<std::uint8_t> unstore(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    // Skips the two bytes of zlib header. A stored block is one byte whose lowest bit marks the
    // last block, a length with its low byte first, the same length with all bits inverted, and
    // then the data.
    std::size_t at = 2;
    while (true) {
        const bool last = z.at(at) & 1;
        const std::size_t len = z.at(at + 1) | z.at(at + 2) << 8;
        EXPECT_EQ(len ^ 0xFFFF, static_cast<std::size_t>(z.at(at + 3) | z.at(at + 4) << 8));
        out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
        if (last) break;
    }
    // This is Adler-32, which closes a zlib stream with its high byte first. For the bytes 1, 2
    // the sum `a` goes 1, 2, 4 and `b` goes 0, 2, 6, giving 0x00060004.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(be32(z, at), (b << 16) | a);
    return out;
}

TEST(PngWriter, HeaderChunksAndPixelsInRgbOrder) {
    TBitmap bitmap(300, 200);  // more than one stored block
    bitmap.canvas().setPixel(0, 0, rgb(0x11, 0x22, 0x33));
    bitmap.canvas().setPixel(299, 199, rgb(0xAA, 0xBB, 0xCC));
    const std::vector<std::uint8_t> png = encodePng(bitmap);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    const auto chunks = chunksOf(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(be32(chunks[0].data, 0), 300u);
    EXPECT_EQ(be32(chunks[0].data, 4), 200u);
    EXPECT_EQ(chunks[0].data[8], 8);  // bits
    EXPECT_EQ(chunks[0].data[9], 2);  // RGB
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_EQ(chunks[2].crc, 0xAE426082u);  // the CRC every PNG ends with

    const std::vector<std::uint8_t> raw = unstore(chunks[1].data);
    // A row is one filter byte and 900 colour bytes, so 200 rows make 180,200. A stored block
    // holds at most 65,535, so `unstore` must join three or more.
    ASSERT_EQ(raw.size(), (300u * 3 + 1) * 200);
    EXPECT_EQ(raw[0], 0);  // no filter
    EXPECT_EQ(raw[1], 0x11);
    EXPECT_EQ(raw[2], 0x22);
    EXPECT_EQ(raw[3], 0x33);
    EXPECT_EQ(raw[raw.size() - 3], 0xAA);
    EXPECT_EQ(raw[raw.size() - 1], 0xCC);
}

}  // namespace
}  // namespace kiri
