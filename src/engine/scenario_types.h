// The story as two constant tables indexed by page number: what each page does
// (PageData) and the text it types (Pagemes). Both are generated at build time
// from the sources in content/scenario/ and never change while the game runs.
#pragma once

#include <array>
#include <cstdint>

namespace kiri {

// Pages are numbered 0 to 680; page 0 is the empty "no page" row.
inline constexpr int kPageCount = 681;
// Entering this page starts the ending.
inline constexpr int kEndingPage = 515;

// One page. A trigger field counts as set when it is greater than 0.
struct TPageRecord {
    std::int32_t pageNo;     // equals the row number
    std::int32_t messageNo;  // row of Pagemes typed by the page; equals pageNo
    std::int32_t speaker;    // 0 narration, 1-5 a speaker's tag and colour
    std::int32_t nextPage;   // page reached by the click after the text; 0 = free play
    std::int32_t room;       // room id, which picks the click rules and the save label
    std::int32_t portrait;   // "cha" N ".dat"; 0 = none
    std::int32_t music;      // "bgm" N ".mid"; 99 = stop; 0 = no change
    std::int32_t sound;      // "sound" N ".wav"; 0 = none
    std::int32_t voice;      // "v" N ".wav"; 0 = none
    std::int32_t scene;      // "pic" N ".dat"; 99 = back to the page saved by the room rules
};

// Text as the message strip measures it: a length byte, then that many bytes of
// CP932 in 255 bytes of storage whose remainder is zero.
struct TShortString {
    std::uint8_t length;
    std::array<std::uint8_t, 255> bytes;
};

struct TMessageRecord {
    std::int32_t index;  // equals the row number
    TShortString text;
};

extern const std::array<TPageRecord, kPageCount> PageData;
extern const std::array<TMessageRecord, kPageCount> Pagemes;

}  // namespace kiri
