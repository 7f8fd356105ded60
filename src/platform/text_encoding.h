// Conversions between the CP932 (Shift-JIS) bytes of the story tables and save
// index, and the UTF-8 the rest of the program works in. Both directions go through
// iconv's "CP932", which keeps the backslash and the vendor symbols that
// "SHIFT_JIS" would mangle.
#pragma once

#include <string>
#include <string_view>

namespace kiri {

// Throw EPlatformError on a byte sequence the other side cannot hold: an invalid
// or truncated sequence, or a character CP932 has no code for.
std::string cp932ToUtf8(std::string_view cp932);
std::string utf8ToCp932(std::string_view utf8);

}  // namespace kiri
