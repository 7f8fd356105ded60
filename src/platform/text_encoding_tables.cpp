// The browser build's CP932 conversions: the tables of cp932_table.h, written by
// the build from the host's iconv, in place of an iconv that lacks CP932. They
// accept and refuse what iconv does: a byte or character without a code is an
// error, and so is text that ends inside a character.
#include <algorithm>
#include <string>

#include "platform/cp932_table.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace kiri {

namespace {

[[noreturn]] void conversionFailed() {
    throw EPlatformError("文字コードの変換に失敗しました");
}

// The value paired with `key` in a table sorted by `from`, or nothing.
const TCp932Pair* lookUp(const TCp932Pair* table, std::size_t count, std::uint16_t key) {
    const TCp932Pair* end = table + count;
    const TCp932Pair* it = std::lower_bound(
        table, end, key, [](const TCp932Pair& pair, std::uint16_t k) { return pair.from < k; });
    return it != end && it->from == key ? it : nullptr;
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto lead = static_cast<unsigned char>(cp932[i]);
        if (kCp932SingleByte[lead] != kCp932None) {
            out += encodeUtf8(kCp932SingleByte[lead]);
            continue;
        }
        if (i + 1 == cp932.size()) conversionFailed();
        const auto trail = static_cast<unsigned char>(cp932[++i]);
        const TCp932Pair* pair = lookUp(kCp932DoubleByte, kCp932DoubleByteCount,
                                        static_cast<std::uint16_t>(lead << 8 | trail));
        if (pair == nullptr) conversionFailed();
        out += encodeUtf8(pair->to);
    }
    return out;
}

std::string utf8ToCp932(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // A malformed sequence decodes as U+FFFD, which CP932 has no code for, as it
    // has none beyond the Basic Multilingual Plane: both fail as in iconv.
    for (const char32_t cp : decodeUtf8(utf8)) {
        if (std::any_of(kCp932Dropped, kCp932Dropped + kCp932DroppedCount,
                        [cp](const TCp932Range& r) { return cp >= r.first && cp <= r.last; }))
            continue;
        const TCp932Pair* pair = cp > 0xFFFF ? nullptr
                                             : lookUp(kCp932FromUnicode, kCp932FromUnicodeCount,
                                                      static_cast<std::uint16_t>(cp));
        if (pair == nullptr) conversionFailed();
        if (pair->to > 0xFF) out += static_cast<char>(pair->to >> 8);
        out += static_cast<char>(pair->to & 0xFF);
    }
    return out;
}

}  // namespace kiri
