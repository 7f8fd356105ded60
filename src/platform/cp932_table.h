// CP932 as the browser build converts it: the tables the build writes from the host's
// iconv ("CP932"), so that the page converts every character exactly as the
// desktop does. The browser's own C library knows only plain Shift_JIS, which
// differs in the vendor symbols (～, －, ＼ and the NEC and IBM extensions).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiri {

// One code and what it converts to, in tables sorted by `from`.
struct TCp932Pair {
    std::uint16_t from;
    std::uint16_t to;
};

// Unicode for each single byte, or kCp932None where the byte is no character of its
// own (a lead byte, or a byte CP932 does not use).
constexpr std::uint16_t kCp932None = 0xFFFF;
extern const std::uint16_t kCp932SingleByte[256];

// Two-byte codes (lead byte × 256 + trail byte) to Unicode.
extern const TCp932Pair kCp932DoubleByte[];
extern const std::size_t kCp932DoubleByteCount;

// Unicode to codes: a code below 0x100 is one byte, any other two (lead first).
// Several characters may share one code, as in iconv.
extern const TCp932Pair kCp932FromUnicode[];
extern const std::size_t kCp932FromUnicodeCount;

// Ranges of characters (first, last) that iconv passes over without a word, as it
// does the tag characters: they convert to nothing.
struct TCp932Range {
    char32_t first;
    char32_t last;
};
extern const TCp932Range kCp932Dropped[];
extern const std::size_t kCp932DroppedCount;

}  // namespace kiri
