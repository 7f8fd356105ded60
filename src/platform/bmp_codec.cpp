#include "platform/bmp_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/errors.h"

// What the reader accepts, and what it does where files disagree:
//
// - File header "BM"; its size field is ignored (writers get it wrong), its pixel
//   offset is honoured and must lie after the headers.
// - Core headers (12 bytes: 1, 4, 8, 24 bpp with a full palette of 3-byte entries)
//   and info headers of 40, 52, 56, 108 and 124 bytes.
// - BI_RGB at 1, 4, 8, 16 (5-5-5), 24 and 32 bpp; BI_RLE8 at 8 and BI_RLE4 at 4 bpp,
//   bottom-up only; BI_BITFIELDS at 16 and 32 bpp with non-zero, contiguous masks
//   (after a 40-byte header, or inside the larger ones).
// - A palette may be shorter than 2^bpp (colours used); an index past its end
//   reads as black. Every uncompressed row, the last one included, must be
//   present with its padding to 4 bytes.
// - Channels narrower than 8 bits are widened by repeating their high bits
//   (5 bits 0x1F -> 0xFF, 0x10 -> 0x84); wider ones keep their top 8 bits.
// - RLE: a run that would pass the end of its row, a pixel below the last row or a
//   delta out of the picture is an error, as is data that ends before the end-of-
//   bitmap mark. Pixels the data never sets show palette entry 0, as the platform
//   shows them.

namespace kiri {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kCoreHeaderSize = 12;
constexpr std::uint64_t kInfoHeaderSize = 40;
// Bit-field masks follow a 40-byte info header and sit at the same place inside
// the larger headers.
constexpr std::uint64_t kMasksAt = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint64_t kMasksSize = 12;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// End-of-line, delta and end-of-bitmap let a few bytes of RLE data stand for a
// picture of any size, and the whole picture must still be allocated. A run paints
// at most 255 pixels per 2 bytes; allowing twice that density keeps pictures that
// skip part of their area loadable while a tiny file can never make us allocate
// more than about 1 KB per byte it holds.
constexpr std::uint64_t kRlePixelsPerByte = 256;

[[noreturn]] void malformed() {
    throw invalidBitmapError();
}

std::uint32_t u16At(std::span<const std::uint8_t> f, std::uint64_t at) {
    if (at + 2 > f.size()) malformed();
    return static_cast<std::uint32_t>(f[at] | f[at + 1] << 8);
}

std::uint32_t u32At(std::span<const std::uint8_t> f, std::uint64_t at) {
    if (at + 4 > f.size()) malformed();
    return static_cast<std::uint32_t>(f[at]) | static_cast<std::uint32_t>(f[at + 1]) << 8 |
           static_cast<std::uint32_t>(f[at + 2]) << 16 |
           static_cast<std::uint32_t>(f[at + 3]) << 24;
}

// Palette colours as 0x00RRGGBB, which a little-endian store writes as the blue,
// green, red bytes of a pixel. Entries the file does not give stay black.
using TPalette = std::array<std::uint32_t, 256>;
static_assert(std::endian::native == std::endian::little, "pixels are stored as words");

// One colour channel of a bit-field pixel: (pixel & mask) >> shift gives at most
// 8 bits, which `scale` widens to a full byte.
struct TChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::array<std::uint8_t, 256> scale{};
};

// `value` of `bits` bits (1 to 8) widened to 8 bits by repeating it from the top.
std::uint8_t widen(unsigned value, int bits) {
    unsigned out = 0;
    for (int pos = 8 - bits;; pos -= bits) {
        out |= pos >= 0 ? value << pos : value >> -pos;
        if (pos <= 0) break;
    }
    return static_cast<std::uint8_t>(out);
}

TChannel channelOf(std::uint32_t mask, unsigned bpp) {
    const std::uint64_t limit = bpp == 32 ? 0xFFFFFFFFull : (1ull << bpp) - 1;
    if (mask == 0 || mask > limit) malformed();
    const int low = std::countr_zero(mask);
    const std::uint64_t bitsAt = std::uint64_t{mask} >> low;
    if ((bitsAt & (bitsAt + 1)) != 0) malformed();  // holes in the mask
    const int width = std::popcount(mask);
    const int kept = std::min(width, 8);
    TChannel c;
    c.mask = mask;
    c.shift = low + (width - kept);
    for (unsigned v = 0; v < (1u << kept); ++v) c.scale[v] = widen(v, kept);
    return c;
}

struct TLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    unsigned bpp = 0;
    std::uint32_t compression = kBiRgb;
    std::uint64_t pixelOffset = 0;
    std::uint64_t stride = 0;  // of an uncompressed row, padding included
    TPalette palette{};
    std::array<TChannel, 3> channels{};  // blue, green, red: the order of the output bytes
};

bool supported(std::uint32_t compression, unsigned bpp) {
    switch (compression) {
        case kBiRgb:
            return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
        case kBiRle8:
            return bpp == 8;
        case kBiRle4:
            return bpp == 4;
        case kBiBitfields:
            return bpp == 16 || bpp == 32;
        default:
            return false;
    }
}

TLayout readLayout(std::span<const std::uint8_t> f) {
    if (f.size() < kFileHeaderSize || f[0] != 'B' || f[1] != 'M') malformed();
    const std::uint64_t offBits = u32At(f, 10);
    const std::uint64_t headerSize = u32At(f, 14);
    if (kFileHeaderSize + headerSize > f.size()) malformed();

    TLayout l;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t colorsUsed = 0;
    std::uint64_t entrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        width = u16At(f, 18);
        height = u16At(f, 20);
        l.bpp = u16At(f, 24);
        entrySize = 3;
        if (l.bpp == 16 || l.bpp == 32) malformed();  // the core header knows no such depth
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
               headerSize == 124) {
        width = static_cast<std::int32_t>(u32At(f, 18));
        height = static_cast<std::int32_t>(u32At(f, 22));
        l.bpp = u16At(f, 28);
        l.compression = u32At(f, 30);
        colorsUsed = u32At(f, 46);
    } else {
        malformed();
    }

    if (width <= 0 || width > kMaxBmpSide || height == 0 || height > kMaxBmpSide ||
        height < -kMaxBmpSide)
        malformed();
    if (!supported(l.compression, l.bpp)) malformed();
    l.topDown = height < 0;
    if (l.topDown && l.compression != kBiRgb && l.compression != kBiBitfields) malformed();
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(l.topDown ? -height : height);

    std::uint64_t headersEnd = kFileHeaderSize + headerSize;
    if (l.compression == kBiBitfields) {
        headersEnd = std::max(headersEnd, kMasksAt + kMasksSize);
        if (headersEnd > f.size()) malformed();
        l.channels = {channelOf(u32At(f, kMasksAt + 8), l.bpp),
                      channelOf(u32At(f, kMasksAt + 4), l.bpp),
                      channelOf(u32At(f, kMasksAt), l.bpp)};
    } else if (l.bpp == 16) {
        l.channels = {channelOf(0x001F, 16), channelOf(0x03E0, 16), channelOf(0x7C00, 16)};
    }

    if (l.bpp <= 8) {
        const std::uint64_t full = 1ull << l.bpp;
        if (colorsUsed > full) malformed();
        const std::uint64_t count = colorsUsed == 0 ? full : colorsUsed;
        const std::uint64_t start = kFileHeaderSize + headerSize;
        if (start + count * entrySize > f.size()) malformed();
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* e = f.data() + start + i * entrySize;
            l.palette[i] = e[0] | e[1] << 8 | e[2] << 16;
        }
    }

    if (offBits < headersEnd || offBits > f.size()) malformed();
    l.pixelOffset = offBits;
    // Uncompressed data must hold every row before the picture is allocated.
    l.stride = (std::uint64_t{static_cast<unsigned>(l.width)} * l.bpp + 31) / 32 * 4;
    if (l.compression != kBiRle8 && l.compression != kBiRle4 &&
        l.stride * static_cast<unsigned>(l.height) > f.size() - offBits)
        malformed();
    return l;
}

// The output row of the file's row r.
std::uint8_t* rowOf(TBitmap& b, const TLayout& l, int r) {
    return b.scanLine(l.topDown ? r : l.height - 1 - r);
}

// Palette colours of `count` indices as blue-green-red triples. Four pixels are
// twelve bytes, stored as two words: this loop is most of the time an 8-bit
// picture takes.
void expandIndices(const std::uint8_t* idx, int count, const TPalette& pal, std::uint8_t* out) {
    int i = 0;
    for (; i + 4 <= count; i += 4, out += 12) {
        const std::uint32_t a = pal[idx[i]];
        const std::uint32_t b = pal[idx[i + 1]];
        const std::uint32_t c = pal[idx[i + 2]];
        const std::uint32_t d = pal[idx[i + 3]];
        const std::uint64_t low = a | std::uint64_t{b} << 24 | std::uint64_t{c} << 48;
        const std::uint32_t high = c >> 16 | d << 8;
        std::memcpy(out, &low, 8);
        std::memcpy(out + 8, &high, 4);
    }
    for (; i < count; ++i, out += 3) {
        const std::uint32_t c = pal[idx[i]];
        out[0] = static_cast<std::uint8_t>(c);
        out[1] = static_cast<std::uint8_t>(c >> 8);
        out[2] = static_cast<std::uint8_t>(c >> 16);
    }
}

void decodeIndexed(std::span<const std::uint8_t> data, std::uint64_t stride, const TLayout& l,
                   TBitmap& out) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(l.width));
    for (int r = 0; r < l.height; ++r) {
        const std::uint8_t* src = data.data() + r * stride;
        const std::uint8_t* idx = src;
        if (l.bpp == 1) {
            for (int x = 0; x < l.width; ++x) indices[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            idx = indices.data();
        } else if (l.bpp == 4) {
            for (int x = 0; x < l.width; ++x) indices[x] = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
            idx = indices.data();
        }
        expandIndices(idx, l.width, l.palette, rowOf(out, l, r));
    }
}

template <int kBytes>
void decodeBitfields(std::span<const std::uint8_t> data, std::uint64_t stride, const TLayout& l,
                     TBitmap& out) {
    const auto& [blue, green, red] = l.channels;
    for (int r = 0; r < l.height; ++r) {
        const std::uint8_t* src = data.data() + r * stride;
        std::uint8_t* dst = rowOf(out, l, r);
        for (int x = 0; x < l.width; ++x, src += kBytes, dst += 3) {
            std::uint32_t v = src[0] | src[1] << 8;
            if constexpr (kBytes == 4)
                v |= static_cast<std::uint32_t>(src[2]) << 16 | static_cast<std::uint32_t>(src[3])
                                                                    << 24;
            dst[0] = blue.scale[(v & blue.mask) >> blue.shift];
            dst[1] = green.scale[(v & green.mask) >> green.shift];
            dst[2] = red.scale[(v & red.mask) >> red.shift];
        }
    }
}

void decodeUncompressed(std::span<const std::uint8_t> data, const TLayout& l, TBitmap& out) {
    const std::uint64_t stride = l.stride;
    if (l.bpp <= 8) {
        decodeIndexed(data, stride, l, out);
    } else if (l.bpp == 16) {
        decodeBitfields<2>(data, stride, l, out);
    } else if (l.compression == kBiBitfields) {
        decodeBitfields<4>(data, stride, l, out);
    } else if (l.bpp == 24) {
        for (int r = 0; r < l.height; ++r)
            std::memcpy(rowOf(out, l, r), data.data() + r * stride,
                        static_cast<std::size_t>(l.width) * 3);
    } else {
        for (int r = 0; r < l.height; ++r) {
            const std::uint8_t* src = data.data() + r * stride;
            std::uint8_t* dst = rowOf(out, l, r);
            for (int x = 0; x < l.width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
    }
}

// Runs the RLE8 or RLE4 codes into a plane of palette indices, bottom row first.
std::vector<std::uint8_t> runRle(std::span<const std::uint8_t> data, const TLayout& l) {
    const std::uint64_t w = static_cast<unsigned>(l.width);
    const std::uint64_t h = static_cast<unsigned>(l.height);
    if (w * h > kRlePixelsPerByte * data.size()) malformed();
    const bool rle4 = l.compression == kBiRle4;
    std::vector<std::uint8_t> plane(w * h, 0);
    std::uint64_t p = 0;
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    auto need = [&](std::uint64_t bytes) {
        if (p + bytes > data.size()) malformed();
    };
    // Where `count` pixels go, after checking they stay inside the current row.
    auto place = [&](std::uint64_t count) {
        if (y >= h || x + count > w) malformed();
        std::uint8_t* at = plane.data() + y * w + x;
        x += count;
        return at;
    };
    for (;;) {
        need(2);
        const std::uint8_t first = data[p];
        const std::uint8_t second = data[p + 1];
        p += 2;
        if (first > 0) {
            std::uint8_t* at = place(first);
            if (rle4) {
                for (int i = 0; i < first; ++i) at[i] = (i & 1) ? second & 15 : second >> 4;
            } else {
                std::memset(at, second, first);
            }
        } else if (second == 0) {  // end of line
            if (y >= h) malformed();
            x = 0;
            ++y;
        } else if (second == 1) {  // end of bitmap
            break;
        } else if (second == 2) {  // delta
            need(2);
            x += data[p];
            y += data[p + 1];
            p += 2;
            if (x > w || y > h) malformed();
        } else {  // absolute run of `second` pixels, padded to a 2-byte boundary
            const std::uint64_t bytes = rle4 ? (second + 1u) / 2 : second;
            need((bytes + 1) & ~std::uint64_t{1});
            std::uint8_t* at = place(second);
            const std::uint8_t* src = data.data() + p;
            if (rle4) {
                for (int i = 0; i < second; ++i)
                    at[i] = (i & 1) ? src[i >> 1] & 15 : src[i >> 1] >> 4;
            } else {
                std::memcpy(at, src, second);
            }
            p += (bytes + 1) & ~std::uint64_t{1};
        }
    }
    return plane;
}

}  // namespace

TBitmap decodeBmp(std::span<const std::uint8_t> file) {
    const TLayout l = readLayout(file);
    const auto data = file.subspan(l.pixelOffset);
    if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        const std::vector<std::uint8_t> plane = runRle(data, l);
        TBitmap out = TBitmap::uninitialized(l.width, l.height);
        for (int r = 0; r < l.height; ++r)
            expandIndices(plane.data() + static_cast<std::size_t>(r) * l.width, l.width, l.palette,
                          rowOf(out, l, r));
        return out;
    }
    TBitmap out = TBitmap::uninitialized(l.width, l.height);
    decodeUncompressed(data, l, out);
    return out;
}

std::vector<std::uint8_t> encodeBmp24(const TBitmap& bitmap) {
    const std::uint32_t w = static_cast<std::uint32_t>(bitmap.width());
    const std::uint32_t h = static_cast<std::uint32_t>(bitmap.height());
    const std::uint32_t stride = (w * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * h;
    const std::uint32_t headers = kFileHeaderSize + kInfoHeaderSize;
    std::vector<std::uint8_t> out(headers + imageSize, 0);
    auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, 'B' | 'M' << 8, 2);
    put(2, headers + imageSize, 4);
    put(10, headers, 4);
    put(14, kInfoHeaderSize, 4);
    put(18, w, 4);
    put(22, h, 4);  // positive: bottom-up
    put(26, 1, 2);  // planes
    put(28, 24, 2);
    put(30, kBiRgb, 4);
    put(34, imageSize, 4);
    put(38, 3780, 4);  // 96 dpi, in pixels per metre
    put(42, 3780, 4);
    for (std::uint32_t y = 0; y < h; ++y)
        std::copy_n(bitmap.scanLine(static_cast<int>(y)), std::size_t{w} * 3,
                    out.data() + headers + std::size_t{h - 1 - y} * stride);
    return out;
}

}  // namespace kiri
