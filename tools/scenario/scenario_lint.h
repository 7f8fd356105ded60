// The rules a page must keep for the engine to play it: field values that name
// things the game has, and text that the message strip can type in its two-byte
// steps. The scenario compiler applies them to every row of the page sources.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scenario_types.h"

namespace kiri {

// The strip prints 52 bytes a line and a page has room for two lines.
inline constexpr int kLineBytes = 52;
inline constexpr int kMaxTextBytes = 2 * kLineBytes;

// Why the numbers of a page cannot stand, one message per offending field; empty
// when the row is sound. Covers every field but nextPage, whose target is checked
// against the pages that the sources define.
std::vector<std::string> checkPageRecord(const TPageRecord& page);

// A piece of story text as the strip will type it: its CP932 bytes, or (with
// `problem` set and `cp932` empty) the first reason it cannot be typed.
struct TStoryText {
    std::string cp932;
    std::string problem;
};
TStoryText encodeStoryText(std::string_view utf8);

}  // namespace kiri
