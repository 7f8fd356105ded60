// Small BMP files and image packs built field by field. The codec's tests check
// the variants below pixel for pixel; the fuzzers start from the same files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kiri::fixtures {

using TBytes = std::vector<std::uint8_t>;

// The fields of one BMP file. Everything is written as given, consistent or not,
// so a test can describe a broken file as easily as a good one.
struct TBmpRecipe {
    std::uint32_t headerSize = 40;  // 12 writes a core header
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: top-down
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<TColor> palette{};         // 3-byte entries after a core header, else 4
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    std::uint32_t gap = 0;                 // filler between the colour table and the pixels
    TBytes pixels{};                       // the pixel array exactly as stored
};

inline void putLe(TBytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void patchLe(TBytes& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline TBytes buildBmp(const TBmpRecipe& s) {
    const bool core = s.headerSize == 12;
    // Masks trail a 40-byte header and live inside the larger ones.
    const bool masksAfter = s.headerSize == 40 && s.compression == 3;
    const std::uint32_t entrySize = core ? 3 : 4;
    const std::uint32_t offBits = 14 + s.headerSize + (masksAfter ? 12 : 0) +
                                  static_cast<std::uint32_t>(s.palette.size()) * entrySize + s.gap;
    TBytes out;
    putLe(out, 'B' | 'M' << 8, 2);
    putLe(out, offBits + s.pixels.size(), 4);
    putLe(out, 0, 4);
    putLe(out, offBits, 4);
    putLe(out, s.headerSize, 4);
    if (core) {
        putLe(out, static_cast<std::uint16_t>(s.width), 2);
        putLe(out, static_cast<std::uint16_t>(s.height), 2);
        putLe(out, 1, 2);
        putLe(out, s.bpp, 2);
    } else {
        putLe(out, static_cast<std::uint32_t>(s.width), 4);
        putLe(out, static_cast<std::uint32_t>(s.height), 4);
        putLe(out, 1, 2);
        putLe(out, s.bpp, 2);
        putLe(out, s.compression, 4);
        putLe(out, s.pixels.size(), 4);
        putLe(out, 2835, 4);
        putLe(out, 2835, 4);
        putLe(out, s.colorsUsed, 4);
        putLe(out, 0, 4);
        if (s.headerSize >= 52)
            for (std::uint32_t m : s.masks) putLe(out, m, 4);
        out.resize(14 + s.headerSize, 0);
    }
    if (masksAfter)
        for (std::uint32_t m : s.masks) putLe(out, m, 4);
    for (TColor c : s.palette) {
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(blueOf(c)), static_cast<std::uint8_t>(greenOf(c)),
                    static_cast<std::uint8_t>(redOf(c))});
        if (!core) out.push_back(0);
    }
    out.insert(out.end(), s.gap, 0xEE);
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

// One pack entry: the little-endian length, then the bytes.
inline TBytes packEntry(const TBytes& bmp) {
    TBytes out;
    putLe(out, bmp.size(), 4);
    out.insert(out.end(), bmp.begin(), bmp.end());
    return out;
}

// A file of a variant the reader must take, with the picture it must give.
struct TBmpVariant {
    std::string name;
    TBmpRecipe recipe;
    int width;
    int height;
    std::vector<TColor> expected;  // top row first
};

inline std::vector<TBmpVariant> bmpVariants() {
    constexpr TColor p0 = rgb(10, 20, 30);
    constexpr TColor p1 = rgb(200, 0, 0);
    constexpr TColor p2 = rgb(0, 201, 0);
    constexpr TColor p3 = rgb(0, 0, 202);
    constexpr TColor p4 = rgb(1, 2, 3);
    constexpr TColor p5 = rgb(250, 251, 252);
    std::vector<TColor> ramp;
    for (unsigned i = 0; i < 256; ++i) ramp.push_back(rgb(i, 255 - i, i / 2));

    // clang-format off
    // Rows of the RLE pictures are listed bottom row first, as they are stored.
    const TBytes rle8 = {
        2, 1, 0, 3, 2, 3, 2, 0, 0, 0,  // run of two 1s, absolute 2 3 2 and its pad, end of line
        0, 2, 1, 1,                    // delta: skip the middle row and one column
        3, 3, 0, 1,                    // run of three 3s, end of bitmap
    };
    const TBytes rle4 = {
        5, 0x12, 0, 0,                     // 1 2 1 2 1, end of line
        0, 5, 0x12, 0x34, 0x50, 0, 0, 1,  // absolute 1 2 3 4 5 and its pad, end of bitmap
    };

    return {
        {"1 bpp across a byte boundary",
         {.width = 10, .height = 2, .bpp = 1, .palette = {p4, p5},
          .pixels = {0xAA, 0xC0, 0, 0, 0x00, 0x40, 0, 0}},
         10, 2,
         {p4, p4, p4, p4, p4, p4, p4, p4, p4, p5,  //
          p5, p4, p5, p4, p5, p4, p5, p4, p5, p5}},
        {"4 bpp with a short palette; an index past it is black",
         {.width = 3, .height = 2, .bpp = 4, .colorsUsed = 3, .palette = {p0, p1, p2},
          .pixels = {0x01, 0x20, 0, 0, 0x2F, 0x10, 0, 0}},
         3, 2,
         {p2, clBlack, p1,  //
          p0, p1, p2}},
        {"8 bpp top-down with a short palette",
         {.width = 3, .height = -2, .bpp = 8, .colorsUsed = 2, .palette = {p0, p1},
          .pixels = {1, 0, 1, 0, 0, 0, 1, 0}},
         3, 2,
         {p1, p0, p1,  //
          p0, p0, p1}},
        {"8 bpp full palette, 108-byte header, pixels after a gap",
         {.headerSize = 108, .width = 2, .height = 1, .bpp = 8, .palette = ramp, .gap = 6,
          .pixels = {0, 255, 0, 0}},
         2, 1,
         {rgb(0, 255, 0), rgb(255, 0, 127)}},
        {"16 bpp 5-5-5, top bit ignored",
         {.width = 4, .height = 1, .bpp = 16,
          .pixels = {0x00, 0xFC, 0x1F, 0x00, 0x00, 0x02, 0xFF, 0x7F}},
         4, 1,
         {rgb(255, 0, 0), rgb(0, 0, 255), rgb(0, 0x84, 0), clWhite}},
        {"16 bpp 5-6-5 bit fields after a 40-byte header",
         {.width = 3, .height = 1, .bpp = 16, .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = {0x00, 0xF8, 0x20, 0x00, 0x10, 0x84, 0, 0}},
         3, 1,
         {rgb(255, 0, 0), rgb(0, 4, 0), rgb(0x84, 0x82, 0x84)}},
        {"16 bpp 4-4-4 bit fields in a 52-byte header",
         {.headerSize = 52, .width = 1, .height = 1, .bpp = 16, .compression = 3,
          .masks = {0x0F00, 0x00F0, 0x000F}, .pixels = {0x50, 0x0F, 0, 0}},
         1, 1,
         {rgb(255, 0x55, 0)}},
        {"32 bpp, spare byte ignored",
         {.width = 2, .height = 1, .bpp = 32, .pixels = {1, 2, 3, 0xEE, 4, 5, 6, 0xFF}},
         2, 1,
         {rgb(3, 2, 1), rgb(6, 5, 4)}},
        {"32 bpp 10-10-10 bit fields in a 124-byte header",
         {.headerSize = 124, .width = 2, .height = 1, .bpp = 32, .compression = 3,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .pixels = {0x00, 0x00, 0xF0, 0x3F, 0x01, 0x00, 0x04, 0x20}},
         2, 1,
         {rgb(255, 0, 0), rgb(0x80, 0x40, 0x00)}},
        {"24 bpp bottom-up with padded rows",
         {.width = 3, .height = 2, .pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,  //
                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}},
         3, 2,
         {rgb(13, 12, 11), rgb(16, 15, 14), rgb(19, 18, 17),  //
          rgb(3, 2, 1), rgb(6, 5, 4), rgb(9, 8, 7)}},
        {"24 bpp top-down, 56-byte header",
         {.headerSize = 56, .width = 1, .height = -2, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}},
         1, 2,
         {rgb(3, 2, 1), rgb(6, 5, 4)}},
        {"core header, 1 bpp, 3-byte palette entries",
         {.headerSize = 12, .width = 3, .height = 2, .bpp = 1, .palette = {p2, p3},
          .pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
         3, 2,
         {p2, p3, p2,  //
          p3, p2, p3}},
        {"RLE8 with runs, delta, end of line and end of bitmap; skipped pixels show entry 0",
         {.width = 5, .height = 3, .bpp = 8, .compression = 1, .colorsUsed = 4,
          .palette = {p0, p1, p2, p3}, .pixels = rle8},
         5, 3,
         {p0, p3, p3, p3, p0,  //
          p0, p0, p0, p0, p0,  //
          p1, p1, p2, p3, p2}},
        {"RLE4 with an odd absolute run",
         {.width = 6, .height = 2, .bpp = 4, .compression = 2, .colorsUsed = 6,
          .palette = {p0, p1, p2, p3, p4, p5}, .pixels = rle4},
         6, 2,
         {p1, p2, p3, p4, p5, p0,  //
          p1, p2, p1, p2, p1, p0}},
    };
    // clang-format on
}

}  // namespace kiri::fixtures
