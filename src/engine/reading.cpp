/*
 * Keeps the set of read pages as one bit each and turns it into the bytes of a file and back. The
 * reader checks the magic, then the exact size, before it touches the bitmap, and reports a
 * failure through problem.
 */
#include "engine/reading.h"

namespace kiri {

namespace {

constexpr std::size_t kHeaderSize = TReadPages::kMagic.size() + 2;

// Rounds up to whole bytes: 9 pages need (9 + 7) / 8 = 2.
constexpr std::size_t bitmapBytes(std::size_t pages) {
    return (pages + 7) / 8;
}

}  // namespace

bool TReadPages::contains(int page) const {
    return page >= 0 && page < kPageCount && pages_.test(static_cast<std::size_t>(page));
}

bool TReadPages::mark(int page) {
    if (page < 0 || page >= kPageCount || contains(page)) return false;
    pages_.set(static_cast<std::size_t>(page));
    return true;
}

std::string TReadPages::bytes() const {
    std::string out(kMagic);
    out += static_cast<char>(kPageCount & 0xFF);
    out += static_cast<char>(kPageCount >> 8);
    std::string bitmap(bitmapBytes(kPageCount), '\0');
    for (std::size_t page = 0; page < pages_.size(); ++page)
        if (pages_.test(page))
            bitmap[page / 8] = static_cast<char>(bitmap[page / 8] | 1 << page % 8);
    return out + bitmap;
}

TReadPages::TRead TReadPages::fromBytes(std::string_view bytes) {
    TRead read;
    if (bytes.size() < kHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) {
        read.problem = "is not a list of read pages";
        return read;
    }
    // Unsigned, so a byte of 0x80 or more doesn't turn negative in the shifts.
    const auto byte = [&bytes](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const std::size_t count = byte(kMagic.size()) | std::size_t{byte(kMagic.size() + 1)} << 8;
    if (bytes.size() != kHeaderSize + bitmapBytes(count)) {
        read.problem = "is cut short or too long for its " + std::to_string(count) + " pages";
        return read;
    }
    // Both limits matter: count bounds the bytes present, size() the bits that set accepts.
    for (std::size_t page = 0; page < count && page < read.pages.pages_.size(); ++page)
        if ((byte(kHeaderSize + page / 8) >> page % 8 & 1) != 0) read.pages.pages_.set(page);
    return read;
}

}  // namespace kiri
