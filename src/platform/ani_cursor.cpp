/*
 * Turns the bytes of an animated cursor file into frames and timed steps, and tells from a time
 * which step shows. The loader reads the whole file and hands it to the parser, which splits the
 * RIFF body into chunks, checks the header and tables against each other, builds the steps and
 * then decodes one icon per frame. Chunks are views into the caller's bytes, so that buffer must
 * outlive the parse; the finished cursor owns its pixels. Malformed data is thrown as
 * EPlatformError where it is found, and the loader turns that into a null pointer.
 */
#include "platform/ani_cursor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/errors.h"

namespace kiri {
namespace {

using TBytes = std::span<const std::uint8_t>;

// A cursor file bigger than this is not one of ours; it is refused unread.
constexpr std::uintmax_t kMaxAniFileBytes = 16u << 20;
// Also the largest side an icon directory can name. It keeps the size sums in readDib() small: a
// full frame is 256 * 256 * 4 = 262144 bytes of colour.
constexpr int kMaxFrameSide = 256;

// Flags of the "anih" header.
constexpr std::uint32_t kAniIconFrames = 1;  // frames are ICO/CUR files, not raw bitmaps
constexpr std::uint32_t kAniSequence = 2;    // a "seq " chunk orders the frames

EPlatformError badCursor(std::string_view why) {
    return EPlatformError("invalid animated cursor: " + std::string(why));
}

// Little-endian: the bytes 34 12 (hex) give 0x1234. The test subtracts only once `at` is known to
// lie inside, so no huge offset can wrap round and pass.
std::uint16_t u16(TBytes b, std::size_t at) {
    if (at > b.size() || b.size() - at < 2) throw badCursor("field cut off");
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Each byte is widened before its shift; as a plain int, a high byte shifted by 24 would reach the
// sign bit.
std::uint32_t u32(TBytes b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4) throw badCursor("field cut off");
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::int32_t s32(TBytes b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

// The name is a view into the file's bytes, not a copy, and is valid only as long as they are.
std::string_view fourcc(TBytes b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4) throw badCursor("chunk name cut off");
    return {reinterpret_cast<const char*>(b.data() + at), 4};
}

struct TChunk {
    std::string_view id;
    TBytes data;
};

// Splits the body of a RIFF form or list into its chunks. Every chunk must lie
// inside the body; the pad byte after an odd-sized chunk may only be missing at
// the very end.
std::vector<TChunk> chunksOf(TBytes body) {
    std::vector<TChunk> chunks;
    std::size_t at = 0;
    while (at < body.size()) {
        // One to seven bytes left over are an error, not padding. The test also keeps the
        // subtraction of 8 below from wrapping.
        if (body.size() - at < 8) throw badCursor("chunk header cut off");
        const std::uint32_t size = u32(body, at + 4);
        if (size > body.size() - at - 8) throw badCursor("chunk larger than its parent");
        chunks.push_back({fourcc(body, at), body.subspan(at + 8, size)});
        at += 8 + std::size_t{size};
        // Chunks start at even offsets: one of 5 bytes at 0 ends at 13 and the next starts at 14.
        // If the body ends at 13, `at` stays there and the loop stops.
        if (size & 1) at = std::min(at + 1, body.size());
    }
    return chunks;
}

// The optional tells an absent chunk from an empty one, so a repeat is refused even after an empty
// first.
void takeOnce(std::optional<TBytes>& slot, TBytes data, std::string_view name) {
    if (slot) throw badCursor("two " + std::string(name) + " chunks");
    slot = data;
}

// Reads the picture of one icon directory entry: a BITMAPINFOHEADER with the
// doubled height of colour plus AND mask, a palette for 8 bits or less, the colour
// rows and the mask rows, both bottom-up and padded to four bytes.
TAniFrame readDib(TBytes dib) {
    // Tested before anything else, as the signature's first bytes would otherwise be read as a
    // header size.
    static constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                                  0x0D, 0x0A, 0x1A, 0x0A};
    if (dib.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), dib.begin()))
        throw badCursor("PNG frames are not supported");
    const std::uint32_t headerSize = u32(dib, 0);
    // At least 40 bytes make sure that the fixed fields read below exist. Longer headers are
    // accepted, since the palette is looked for after the size given here.
    if (headerSize < 40 || headerSize > dib.size()) throw badCursor("bitmap header size");
    const std::int32_t width = s32(dib, 4);
    const std::int32_t doubleHeight = s32(dib, 8);
    const unsigned bits = u16(dib, 14);
    // The height counts colour and mask rows together, so a 32x32 picture says 64 and an odd value
    // is refused. A negative height, which marks top-down rows, is refused too.
    if (width <= 0 || width > kMaxFrameSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kMaxFrameSide)
        throw badCursor("frame size out of range");
    if (u16(dib, 12) != 1) throw badCursor("bitmap planes");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        throw badCursor("unsupported colour depth");
    if (u32(dib, 16) != 0) throw badCursor("compressed frame");
    const int height = doubleHeight / 2;

    std::size_t paletteSize = 0;
    // A count of 0 means the full palette, 16 entries for 4 bits. A shorter palette is allowed,
    // which is why each pixel's index is checked later.
    if (bits <= 8) {
        const std::uint32_t used = u32(dib, 32);
        const std::size_t most = std::size_t{1} << bits;
        if (used > most) throw badCursor("palette larger than the depth allows");
        paletteSize = used != 0 ? used : most;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    // Rows are rounded up to whole groups of 32 bits: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 * 4 = 12 bytes. The mask has one bit a pixel, so 33 pixels take 8 bytes.
    const std::size_t colourStride = (w * bits + 31) / 32 * 4;
    const std::size_t maskStride = (w + 31) / 32 * 4;
    const std::size_t paletteAt = headerSize;
    const std::size_t colourAt = paletteAt + 4 * paletteSize;
    const std::size_t maskAt = colourAt + colourStride * h;
    // Palette, colour rows and mask rows follow each other, so this one test of the end covers the
    // raw pointer reads in the loops below.
    if (maskAt + maskStride * h > dib.size()) throw badCursor("frame pixels cut off");

    TAniFrame frame;
    frame.width = width;
    frame.height = height;
    frame.bgra.resize(w * h * 4);
    frame.mask.resize(w * h);
    // Set by the first nonzero alpha byte. A 32-bit picture whose alpha is zero throughout is
    // treated as having none; taken at its word it would be invisible.
    bool anyAlpha = false;
    for (std::size_t y = 0; y < h; ++y) {
        const std::size_t fileRow = h - 1 - y;  // rows are stored bottom-up
        const std::uint8_t* colour = dib.data() + colourAt + fileRow * colourStride;
        const std::uint8_t* mask = dib.data() + maskAt + fileRow * maskStride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* out = frame.bgra.data() + (y * w + x) * 4;
            // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
            frame.mask[y * w + x] = (mask[x / 8] >> (7 - x % 8)) & 1;
            if (bits >= 24) {
                const std::uint8_t* p = colour + x * (bits / 8);
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                out[3] = bits == 32 ? p[3] : 0;
                anyAlpha = anyAlpha || out[3] != 0;
            } else {
                // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12,
                // which is byte 1 with shift 0, the low half.
                const std::size_t bitPos = x * bits;
                const unsigned index =
                    (colour[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                if (index >= paletteSize) throw badCursor("colour index beyond the palette");
                const std::uint8_t* entry = dib.data() + paletteAt + 4 * index;
                // The fourth byte of a palette entry is not alpha; out[3] stays 0 until the mask
                // fills it in after the loop.
                out[0] = entry[0];
                out[1] = entry[1];
                out[2] = entry[2];
            }
        }
    }
    // A 32-bit picture with an alpha channel says itself what shows; every other
    // picture shows where its AND mask is clear.
    if (!anyAlpha)
        for (std::size_t i = 0; i < w * h; ++i) frame.bgra[i * 4 + 3] = frame.mask[i] ? 0 : 255;
    return frame;
}

// Reads one "icon" chunk: a complete ICO (type 1) or CUR (type 2) file. Of several
// pictures the one nearest the 32x32 of a standard pointer is taken.
TAniFrame readIconFile(TBytes ico) {
    if (u16(ico, 0) != 0) throw badCursor("icon header");
    const unsigned type = u16(ico, 2);
    const std::size_t count = u16(ico, 4);
    if ((type != 1 && type != 2) || count == 0) throw badCursor("icon header");
    // With this passed, the loop may index the 16-byte entries behind the 6-byte header directly.
    if (ico.size() < 6 + 16 * count) throw badCursor("icon directory cut off");

    std::size_t best = 0;
    int bestDistance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        // A side of 256 does not fit in a byte and is stored as 0.
        const int w = ico[entry] != 0 ? ico[entry] : 256;
        const int h = ico[entry + 1] != 0 ? ico[entry + 1] : 256;
        const int distance = std::abs(w - 32) + std::abs(h - 32);
        // Only a strictly nearer picture replaces the choice, so the first wins a tie: 16x16 and
        // 48x48 are both 32 away.
        if (i == 0 || distance < bestDistance) {
            best = entry;
            bestDistance = distance;
        }
    }
    const std::uint32_t bytes = u32(ico, best + 8);
    const std::uint32_t offset = u32(ico, best + 12);
    if (offset > ico.size() || bytes > ico.size() - offset)
        throw badCursor("icon picture beyond its chunk");
    TAniFrame frame = readDib(ico.subspan(offset, bytes));
    // A cursor carries its hot spot; an icon used as a pointer points with its centre.
    frame.hotSpot = type == 2 ? TPoint{u16(ico, best + 4), u16(ico, best + 6)}
                              : TPoint{frame.width / 2, frame.height / 2};
    // The coordinates come from unsigned fields or from halving a positive size, so only the upper
    // bound needs a test. The size is the bitmap's own, not the one in the directory.
    if (frame.hotSpot.x >= frame.width || frame.hotSpot.y >= frame.height)
        throw badCursor("hot spot outside the picture");
    return frame;
}

}  // namespace

// Chunks are collected first and judged afterwards, so they may come in any order; unknown ones
// are skipped.
TAniCursor parseAniCursor(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || fourcc(file, 0) != "RIFF") throw badCursor("not a RIFF file");
    const std::uint32_t riffSize = u32(file, 4);
    // The size counts from byte 8 and includes the four bytes "ACON". A file of 100 bytes may say
    // at most 92, which leaves a body of 88 from byte 12; bytes beyond the stated size are
    // ignored.
    if (riffSize < 4 || riffSize > file.size() - 8) throw badCursor("RIFF size beyond the file");
    if (fourcc(file, 8) != "ACON") throw badCursor("not an animated cursor");

    std::optional<TBytes> header, rates, sequence;
    std::optional<std::vector<TBytes>> icons;
    for (const TChunk& chunk : chunksOf(file.subspan(12, riffSize - 4))) {
        if (chunk.id == "anih") {
            takeOnce(header, chunk.data, "anih");
        } else if (chunk.id == "rate") {
            takeOnce(rates, chunk.data, "rate");
        } else if (chunk.id == "seq ") {
            takeOnce(sequence, chunk.data, "seq");
        } else if (chunk.id == "LIST") {
            if (chunk.data.size() < 4) throw badCursor("list without a type");
            if (fourcc(chunk.data, 0) != "fram") continue;  // "INFO" titles and the like
            if (icons) throw badCursor("two frame lists");
            icons.emplace();
            for (const TChunk& frame : chunksOf(chunk.data.subspan(4)))
                if (frame.id == "icon") icons->push_back(frame.data);
        }
    }

    if (!header) throw badCursor("no anih header");
    if (header->size() < 36 || u32(*header, 0) != 36) throw badCursor("anih header size");
    const std::uint32_t frameCount = u32(*header, 4);
    const std::uint32_t stepCount = u32(*header, 8);
    const std::uint32_t defaultRate = u32(*header, 28);
    const std::uint32_t flags = u32(*header, 32);
    if (!(flags & kAniIconFrames)) throw badCursor("raw frames instead of icons");
    if (frameCount == 0 || frameCount > kMaxAniFrames) throw badCursor("frame count");
    if (stepCount == 0 || stepCount > kMaxAniSteps) throw badCursor("step count");
    // Equal counts make every index below frameCount valid in cursor.frames.
    if (!icons || icons->size() != frameCount)
        throw badCursor("frame count differs from the icons");
    if ((flags & kAniSequence) && !sequence) throw badCursor("sequence flag without a sequence");
    // Tables hold four bytes a step, so 3 steps need exactly 12. That lets the loop below read
    // them by step number.
    if (rates && rates->size() != 4 * std::size_t{stepCount}) throw badCursor("rate table size");
    if (sequence && sequence->size() != 4 * std::size_t{stepCount})
        throw badCursor("sequence table size");

    TAniCursor cursor;
    cursor.steps.reserve(stepCount);
    for (std::uint32_t i = 0; i < stepCount; ++i) {
        // Without a sequence, step i shows frame i, so there can be no more steps than frames.
        const std::uint32_t frame = sequence ? u32(*sequence, 4 * std::size_t{i}) : i;
        if (frame >= frameCount)
            throw badCursor(sequence ? "sequence names a missing frame" : "more steps than frames");
        const std::uint32_t jiffies = rates ? u32(*rates, 4 * std::size_t{i}) : defaultRate;
        // Zero is refused so that each step takes up time and a cycle is never empty, which
        // stepAt() relies on. The upper limit also makes the cast to int lossless.
        if (jiffies == 0 || jiffies > kMaxAniStepJiffies) throw badCursor("step length");
        cursor.steps.push_back({static_cast<int>(frame), static_cast<int>(jiffies)});
    }
    cursor.frames.reserve(frameCount);
    for (TBytes icon : *icons) cursor.frames.push_back(readIconFile(icon));
    return cursor;
}

// A missing, oversized, unreadable or malformed file all give null, and the caller cannot tell
// which. Exceptions other than EPlatformError, such as running out of memory, still pass through.
std::shared_ptr<const TAniCursor> loadAniCursor(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed seek or tell gives -1. Both limits are tested before the buffer is allocated.
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxAniFileBytes) return nullptr;
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    try {
        return std::make_shared<const TAniCursor>(parseAniCursor(bytes));
    } catch (const EPlatformError&) {
        return nullptr;
    }
}

// Summed in 64 bits: 4096 steps of 2^24 jiffies make 2^36, too much for an int.
std::int64_t TAniCursor::cycleJiffies() const {
    std::int64_t total = 0;
    for (const TAniStep& step : steps) total += step.jiffies;
    return total;
}

// Rounds the time down to jiffies, folds it into one cycle and walks the steps. With steps of 6
// and 4 jiffies, 250 ms is jiffy 15, 5 into the cycle: step 0. At 270 ms it is 6 into the cycle:
// step 1.
std::size_t TAniCursor::stepAt(std::int64_t ms) const {
    const std::int64_t cycle = cycleJiffies();
    // A cursor without steps answers 0, which is then no valid index; the test also keeps the
    // remainder below from dividing by zero.
    if (cycle <= 0) return 0;
    std::int64_t within = std::max<std::int64_t>(ms, 0) * kJiffiesPerSecond / 1000 % cycle;
    std::size_t step = 0;
    while (within >= steps[step].jiffies) within -= steps[step++].jiffies;
    return step;
}

std::int64_t TAniCursor::nextChangeAt(std::int64_t ms) const {
    // Besides sparing wake-ups, this makes sure that some step has another frame; the search below
    // would otherwise never end.
    if (steps.empty() || std::all_of(steps.begin(), steps.end(), [&](const TAniStep& s) {
            return s.frame == steps.front().frame;
        }))
        return -1;
    const std::int64_t cycle = cycleJiffies();
    const std::int64_t elapsed = std::max<std::int64_t>(ms, 0) * kJiffiesPerSecond / 1000;
    // Walk from the end of the step showing now to the first step of another frame.
    std::size_t step = stepAt(ms);
    // Start of the present cycle, to which the steps up to the current one are added. With steps
    // of 6 and 4 jiffies on different frames, 250 ms gives 10 + 6 = 16, and the result rounds up
    // to 267 ms.
    std::int64_t boundary = elapsed - elapsed % cycle;
    for (std::size_t i = 0; i <= step; ++i) boundary += steps[i].jiffies;
    const int frame = steps[step].frame;
    // Following steps that repeat the frame only push the change further off; the index wraps, so
    // the search may run into the next cycle.
    for (step = (step + 1) % steps.size(); steps[step].frame == frame;
         step = (step + 1) % steps.size())
        boundary += steps[step].jiffies;
    // The first whole millisecond at which stepAt() sees the new step.
    return (boundary * 1000 + kJiffiesPerSecond - 1) / kJiffiesPerSecond;
}

}  // namespace kiri
