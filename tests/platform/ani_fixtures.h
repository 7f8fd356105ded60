// Small animated cursor files built chunk by chunk. The reader's tests describe
// good and broken files with them; the fuzzer starts from the same files.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kiri::ani_fixtures {

using TBytes = std::vector<std::uint8_t>;

// Low byte first; bits above the sixteenth are dropped.
inline void put16(TBytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first, so 0x00102030 is stored as 30 20 10 00.
inline void put32(TBytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Adds the letters as they are, without an end mark or a check of the length. RIFF names have four
// characters, hence the space at the end of "seq ".
inline void putTag(TBytes& b, std::string_view tag) {
    b.insert(b.end(), tag.begin(), tag.end());
}

// Overwrites four bytes and leaves the length alone, so a field can be falsified after building.
// The caller makes sure that at + 3 is inside b.
inline void patch32(TBytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline TBytes chunk(std::string_view id, const TBytes& data) {
    TBytes out;
    putTag(out, id);
    // The size is that of the data alone. Three bytes give a size of 3 and a chunk of 8 + 3 + 1 =
    // 12 bytes, the last one padding.
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2) out.push_back(0);
    return out;
}

inline TBytes list(std::string_view type, const std::vector<TBytes>& chunks) {
    TBytes body;
    // The type counts as data of the list, so a list without chunks still has a size of 4.
    putTag(body, type);
    for (const TBytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return chunk("LIST", body);
}

// A picture as the test describes it: pixel values are palette indices at 8 bits
// or less, 0xAARRGGBB otherwise; mask bits 1 let the screen show through.
struct TPicture {
    int width = 2;
    int height = 2;
    int bits = 24;
    // dib() reads width * height entries here and in mask without a check, so both must be filled
    // to that length.
    std::vector<std::uint32_t> pixels;  // top row first
    std::vector<int> mask;              // top row first
    std::vector<std::uint32_t> palette;
};

// BITMAPINFOHEADER with doubled height, palette, colour rows and AND rows, both
// bottom-up with rows padded to four bytes.
inline TBytes dib(const TPicture& p) {
    TBytes b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(p.width));
    put32(b, static_cast<std::uint32_t>(p.height * 2));
    put16(b, 1);
    put16(b, static_cast<unsigned>(p.bits));
    for (int i = 0; i < 3; ++i) put32(b, 0);  // compression, image size, x resolution
    put32(b, 0);                              // y resolution
    put32(b, static_cast<std::uint32_t>(p.palette.size()));
    put32(b, 0);
    for (std::uint32_t c : p.palette) put32(b, c);
    // Counts from the start of the row: 9 pixels at 24 bits take 27 bytes and get one more.
    const auto padRow = [&](std::size_t rowStart) {
        while ((b.size() - rowStart) % 4) b.push_back(0);
    };
    for (int y = p.height - 1; y >= 0; --y) {
        const std::size_t rowStart = b.size();
        if (p.bits >= 24) {
            for (int x = 0; x < p.width; ++x) {
                const std::uint32_t v = p.pixels[static_cast<std::size_t>(y * p.width + x)];
                // Taking the low byte first stores blue, green, red and, at 32 bits, alpha. At 24
                // bits the top byte of the value is dropped.
                for (int i = 0; i < p.bits / 8; ++i)
                    b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        } else {
            unsigned acc = 0;
            int used = 0;
            for (int x = 0; x < p.width; ++x) {
                // The leftmost pixel ends up in the highest bits. Depths of 1, 4 and 8 divide a
                // byte evenly, which the test for exactly 8 below relies on, and an index too big
                // for its depth would spill into its neighbour.
                acc = acc << p.bits | p.pixels[static_cast<std::size_t>(y * p.width + x)];
                used += p.bits;
                if (used == 8) {
                    b.push_back(static_cast<std::uint8_t>(acc));
                    acc = 0;
                    used = 0;
                }
            }
            // Moves a part byte up to the high end: a ninth 1-bit pixel of value 1 becomes 0x80.
            if (used) b.push_back(static_cast<std::uint8_t>(acc << (8 - used)));
        }
        padRow(rowStart);
    }
    for (int y = p.height - 1; y >= 0; --y) {
        const std::size_t rowStart = b.size();
        for (int x = 0; x < p.width; x += 8) {
            unsigned byte = 0;
            // The width is tested before the mask is read, so bits past the row's end stay 0. In a
            // row of 9 the second byte can hold only 0x80.
            for (int i = 0; i < 8; ++i)
                if (x + i < p.width && p.mask[static_cast<std::size_t>(y * p.width + x + i)])
                    byte |= 0x80u >> i;
            b.push_back(static_cast<std::uint8_t>(byte));
        }
        padRow(rowStart);
    }
    return b;
}

struct TIconEntry {
    TBytes picture;
    // Width and height go into the directory only; dib() wrote its own into the picture, and
    // nothing compares them.
    int width = 2;
    int height = 2;
    TPoint hotSpot;
};

// A complete ICO (type 1) or CUR (type 2) file.
inline TBytes iconFile(const std::vector<TIconEntry>& entries, unsigned type = 2) {
    TBytes b;
    put16(b, 0);
    put16(b, type);
    put16(b, static_cast<unsigned>(entries.size()));
    // Pictures start after the 6-byte head and 16 bytes per entry, at 38 for two entries. The
    // offset then grows by each picture's size, so the pictures must follow in the order of the
    // entries.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const TIconEntry& e : entries) {
        b.push_back(static_cast<std::uint8_t>(e.width));
        b.push_back(static_cast<std::uint8_t>(e.height));
        b.push_back(0);
        b.push_back(0);
        // These two fields are the hot spot in a cursor but the planes and the bit depth in an
        // icon, so an icon's hotSpot is not stored.
        put16(b, type == 2 ? static_cast<unsigned>(e.hotSpot.x) : 1);
        put16(b, type == 2 ? static_cast<unsigned>(e.hotSpot.y) : 32);
        put32(b, static_cast<std::uint32_t>(e.picture.size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(e.picture.size());
    }
    for (const TIconEntry& e : entries) b.insert(b.end(), e.picture.begin(), e.picture.end());
    return b;
}

// A 2x2 24-bit cursor whose top-left pixel has the given colour.
inline TBytes smallCursor(std::uint32_t topLeft, TPoint hotSpot = {1, 0}) {
    TPicture p;
    // The other three pixels are black, black and white, and the mask clears the one at 1, 0.
    p.pixels = {topLeft, 0x000000, 0x000000, 0xFFFFFF};
    p.mask = {0, 1, 0, 0};
    return iconFile({{dib(p), 2, 2, hotSpot}});
}

struct TAniSpec {
    std::vector<TBytes> icons = {smallCursor(0x0000FF), smallCursor(0x00FF00)};
    std::optional<std::uint32_t> frameCount;  // the number of icons when not given
    // Has to equal the length of rates and of sequence, or the number of frames once the sequence
    // is reset; otherwise the reader refuses the file.
    std::uint32_t stepCount = 3;
    std::uint32_t defaultRate = 6;
    std::optional<std::uint32_t> flags;  // icon frames, plus the sequence flag with a sequence
    std::optional<std::vector<std::uint32_t>> rates = std::vector<std::uint32_t>{10, 5, 20};
    std::optional<std::vector<std::uint32_t>> sequence = std::vector<std::uint32_t>{0, 1, 0};
    // The size the header claims for itself, while headerSize is the length it really gets, so
    // either can be wrong alone.
    std::uint32_t headerField = 36;
    std::size_t headerSize = 36;
    std::vector<TBytes> extraChunks;  // placed before the frame list
};

inline TBytes aniFile(const TAniSpec& s) {
    TBytes header;
    put32(header, s.headerField);
    put32(header, s.frameCount.value_or(static_cast<std::uint32_t>(s.icons.size())));
    put32(header, s.stepCount);
    put32(header, 32);
    put32(header, 32);
    put32(header, 0);
    put32(header, 1);
    put32(header, s.defaultRate);
    put32(header, s.flags.value_or(s.sequence ? 3u : 1u));
    // The nine fields above make 36 bytes. A size of 32 cuts off the flags, and a larger one would
    // add zeros.
    header.resize(s.headerSize);

    TBytes body;
    putTag(body, "ACON");
    const auto add = [&](const TBytes& c) { body.insert(body.end(), c.begin(), c.end()); };
    add(chunk("anih", header));
    const auto table = [](const std::vector<std::uint32_t>& values) {
        TBytes t;
        for (std::uint32_t v : values) put32(t, v);
        return t;
    };
    if (s.rates) add(chunk("rate", table(*s.rates)));
    if (s.sequence) add(chunk("seq ", table(*s.sequence)));
    for (const TBytes& c : s.extraChunks) add(c);
    std::vector<TBytes> frames;
    for (const TBytes& icon : s.icons) frames.push_back(chunk("icon", icon));
    add(list("fram", frames));

    TBytes file;
    putTag(file, "RIFF");
    // Covers ACON and the chunks but not these first 8 bytes, so the whole file is 8 bytes longer
    // than the value.
    put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Good files of every kind the reader takes: the fuzzer's seeds.
inline std::vector<TBytes> seedCursors() {
    std::vector<TBytes> files = {aniFile({})};
    for (int bits : {1, 4, 8, 24, 32}) {
        TPicture p;
        p.width = 9;
        p.height = 3;
        p.bits = bits;
        // A full palette, 16 colours at 4 bits for example, so the indices i % 16 below stay
        // inside it.
        if (bits <= 8) p.palette.assign(std::size_t{1} << bits, 0x00336699);
        for (int i = 0; i < 27; ++i) {
            p.pixels.push_back(bits <= 8 ? static_cast<std::uint32_t>(i % (1 << bits))
                                         : 0x80102030u);
            p.mask.push_back(i % 3 == 0);
        }
        TAniSpec s;
        // The 4-bit seed is written as an icon and the others as cursors, so the seeds cover both
        // kinds of directory.
        s.icons = {iconFile({{dib(p), 9, 3, {4, 1}}}, bits == 4 ? 1 : 2)};
        s.stepCount = 1;
        s.rates.reset();
        s.sequence.reset();
        files.push_back(aniFile(s));
    }
    return files;
}

}  // namespace kiri::ani_fixtures
