// Small UTF-8 helpers for the edit box and captions: code points in and out, and
// stepping over whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiri {

// Byte length of the sequence that starts with `lead` (1 for a stray byte).
std::size_t utf8SequenceLength(unsigned char lead);
// Code points of the text; a malformed sequence gives U+FFFD for its first byte.
std::vector<char32_t> decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);
// The start of the character after (or before) the one at byte `at`.
std::size_t nextCharStart(std::string_view text, std::size_t at);
std::size_t previousCharStart(std::string_view text, std::size_t at);

}  // namespace kiri
