/*
 * Turns a bitmap into an 8-bit RGB PNG in memory and reads such a file back, with zlib for the
 * compression and the checksums. Writing filters the rows, packs them as one stream and wraps it
 * in chunks. Reading gathers the chunks, unpacks the stream and undoes the filters from the top
 * row down, as a row may be predicted from the one above. Both directions share predict(), so a
 * change there affects both. Bitmaps hold blue first and PNG red first, hence the swaps.
 */
#include "headless/png_codec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kiri {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger than any window the game opens, small enough that a damaged header
// cannot ask for an absurd allocation.
constexpr std::uint32_t kMaxSide = 8192;

// The values are the filter numbers stored at the head of each row, so their order is part of the
// file format.
enum TFilter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

// Most significant byte first, as PNG stores its numbers: 640 becomes 00 00 02 80.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The caller makes sure that four bytes are there; nothing is checked here.
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

std::uint32_t crcOf(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crcOf(std::span(out).subspan(start)));
}

std::uint8_t paeth(int a, int b, int c) {
    // Picks the neighbour nearest to a + b - c. With a = 10, b = 20 and c = 12, p is 18 and the
    // distances are 8, 2 and 6, so b wins. Ties go to a, then b; the order must stay, or other PNG
    // programs would restore different bytes.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

// What the filter predicts for byte i of a row of `bpp`-byte pixels, from the
// bytes left of it and above it (zero off the picture).
std::uint8_t predict(TFilter filter, const std::uint8_t* row, const std::uint8_t* above,
                     std::size_t i, std::size_t bpp) {
    // Both neighbours must be unfiltered values: the encoder passes the original row, the decoder
    // one already restored up to byte i.
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above != nullptr ? above[i] : 0;
    const int c = i >= bpp && above != nullptr ? above[i - bpp] : 0;
    switch (filter) {
        case kSub:
            return static_cast<std::uint8_t>(a);
        case kUp:
            return static_cast<std::uint8_t>(b);
        case kAverage:
            // The sum is an int and does not wrap: 200 and 100 give 150.
            return static_cast<std::uint8_t>((a + b) / 2);
        case kPaeth:
            return paeth(a, b, c);
        case kNone:
            break;
    }
    return 0;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const TBitmap& bitmap, TPngPacking packing) {
    const auto width = static_cast<std::size_t>(bitmap.width());
    const auto height = static_cast<std::size_t>(bitmap.height());
    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());

    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filtered, no interlace
    chunk(out, "IHDR", header);

    // Each row under the filter whose output bytes, read as signed, sum smallest:
    // the usual guess at what deflates best.
    const std::size_t rowBytes = width * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    std::vector<std::uint8_t> rgb(rowBytes);
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> filtered(rowBytes);
    std::vector<std::uint8_t> best(rowBytes);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* bgr = bitmap.scanLine(static_cast<int>(y));
        for (std::size_t x = 0; x < width; ++x) {
            rgb[x * 3] = bgr[x * 3 + 2];
            rgb[x * 3 + 1] = bgr[x * 3 + 1];
            rgb[x * 3 + 2] = bgr[x * 3];
        }
        const std::uint8_t* above = previous.empty() ? nullptr : previous.data();
        std::uint64_t bestCost = UINT64_MAX;
        TFilter bestFilter = kNone;
        for (const TFilter filter : {kNone, kSub, kUp, kAverage, kPaeth}) {
            std::uint64_t cost = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The difference wraps at 256: 5 predicted as 250 is stored as 11, and the
                // decoder's 250 + 11 wraps back to 5.
                filtered[i] =
                    static_cast<std::uint8_t>(rgb[i] - predict(filter, rgb.data(), above, i, 3));
                // Read as signed, 255 costs 1, not 255, since it stands for a difference of -1.
                cost += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(filtered[i])));
            }
            // The first filter beats the starting cost, so best is filled for each row; on a tie
            // the earlier filter stays.
            if (cost < bestCost) {
                bestCost = cost;
                bestFilter = filter;
                best.swap(filtered);
            }
        }
        raw.push_back(bestFilter);
        raw.insert(raw.end(), best.begin(), best.end());
        // The row is kept unfiltered, since the next one is predicted from its original bytes.
        previous = rgb;
    }

    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  packing == TPngPacking::Smallest ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION) !=
        Z_OK)
        throw EPngError("cannot compress the picture");
    // compress2() has replaced the room it was given with the number of bytes it used.
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

TBitmap decodePng(std::span<const std::uint8_t> file) {
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        throw EPngError("not a PNG file");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> packed;
    bool ended = false;
    for (std::size_t at = kSignature.size(); !ended;) {
        // Twelve bytes are the length, type and checksum of a chunk without data. A file that
        // stops before IEND also ends here.
        if (file.size() - at < 12) throw EPngError("the file ends inside a chunk");
        const std::uint32_t length = get32(file, at);
        // The length is compared with what is left rather than added to the position, so a huge
        // value cannot overflow the sum.
        if (length > file.size() - at - 12) throw EPngError("the file ends inside a chunk");
        const auto typed = file.subspan(at + 4, 4 + std::size_t{length});
        const std::string type(typed.begin(), typed.begin() + 4);
        const auto data = typed.subspan(4);
        if (crcOf(typed) != get32(file, at + 8 + length))
            throw EPngError("chunk " + type + " fails its checksum");
        // With the header forced to come first, width and height are set and within range before
        // the rows are sized.
        if (at == kSignature.size() && type != "IHDR") throw EPngError("the header is missing");
        if (type == "IHDR") {
            if (length != 13) throw EPngError("the header has the wrong size");
            width = get32(data, 0);
            height = get32(data, 4);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
                throw EPngError("the picture's size is out of range");
            // 8-bit RGB, deflate, adaptive filters, no interlacing: what the writer makes.
            if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                throw EPngError("only 8-bit RGB pictures without interlacing are read");
        } else if (type == "IDAT") {
            // The compressed stream may be split over several chunks, so the pieces are joined in
            // file order before unpacking.
            packed.insert(packed.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            ended = true;
        } else if ((type[0] & 0x20) == 0) {
            // An ancillary chunk (lower-case first letter) may be skipped; this one may not.
            throw EPngError("unknown critical chunk " + type);
        }
        at += 12 + std::size_t{length};
    }
    if (packed.empty()) throw EPngError("the picture has no data");

    const std::size_t rowBytes = std::size_t{width} * 3;
    // One more byte per row holds its filter number. The limit on the sides keeps this to about
    // 201 million bytes.
    std::vector<std::uint8_t> raw((rowBytes + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The size must match exactly: data for fewer rows than the header promises would otherwise
    // leave the rest as zeros.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size())
        throw EPngError("the picture's data is damaged");

    TBitmap bitmap = TBitmap::uninitialized(static_cast<int>(width), static_cast<int>(height));
    const std::uint8_t* above = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* line = raw.data() + y * (rowBytes + 1);
        const std::uint8_t filter = line[0];
        // Checked before the cast, as predict() would treat an unknown number like kNone.
        if (filter > kPaeth) throw EPngError("row " + std::to_string(y) + " has an unknown filter");
        std::uint8_t* row = line + 1;
        // Restored in place from left to right, because a byte's prediction may need the restored
        // pixel before it.
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i] = static_cast<std::uint8_t>(
                row[i] + predict(static_cast<TFilter>(filter), row, above, i, 3));
        std::uint8_t* bgr = bitmap.scanLine(static_cast<int>(y));
        for (std::size_t x = 0; x < width; ++x) {
            bgr[x * 3] = row[x * 3 + 2];
            bgr[x * 3 + 1] = row[x * 3 + 1];
            bgr[x * 3 + 2] = row[x * 3];
        }
        // Points into raw, where this row is now restored, so raw must not be resized during the
        // loop.
        above = row;
    }
    return bitmap;
}

}  // namespace kiri
