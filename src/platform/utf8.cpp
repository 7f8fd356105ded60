/*
 * Decodes and encodes UTF-8 and steps over characters by byte position. Decoding takes a
 * sequence's length from its lead byte and checks the bytes after it; stepping looks only for
 * bytes that are not continuations.
 */
#include "platform/utf8.h"

#include <algorithm>

namespace kiri {

namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::size_t utf8SequenceLength(unsigned char lead) {
    // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so they count
    // as stray bytes.
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 1;
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const std::size_t len = utf8SequenceLength(lead);
        // The length is checked first, so the loop below never reads past the end of the text.
        bool ok = len > 1 && i + len <= text.size();
        // Keeps the lead's payload bits: for E3 81 82 the mask is 0x0F, giving 3, then 0xC1, then
        // 0x3042.
        char32_t cp = lead & (0xFF >> (len + 1));
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = continuation(c);
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok) {
            out.push_back(cp);
            i += len;
        } else {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character right after a broken lead is still
            // decoded: E3 41 gives U+FFFD, then "A".
            ++i;
        }
    }
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::size_t nextCharStart(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && continuation(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// A position past the end counts as the end, and one inside a character goes back to that
// character's own start.
std::size_t previousCharStart(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    if (at == 0) return 0;
    --at;
    while (at > 0 && continuation(static_cast<unsigned char>(text[at]))) --at;
    return at;
}

}  // namespace kiri
