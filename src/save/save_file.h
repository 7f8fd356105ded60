// The slot files: 42 lines of decimal numbers (story flags 1-24, inventory slots
// 1-17, the current page), every byte of each number shifted down by a key byte so
// that the file does not read as plain numbers. Line ends stay CR LF, unshifted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/game_state.h"

namespace kiri {

// The key byte of every slot file. It must never turn a digit or "-" into CR or LF,
// or a shifted number would break its line.
inline constexpr std::uint8_t scrambleKey = 0x4B;

inline constexpr int kSavedFlagCount = 24;
inline constexpr int kSavedItemCount = 17;
inline constexpr int kSavedLineCount = kSavedFlagCount + kSavedItemCount + 1;

// The values of a slot file in line order.
using TSavedValues = std::array<std::int32_t, kSavedLineCount>;

// Every byte of `text` lowered by `key`, modulo 256; the length stays the same.
std::string shiftText(std::uint8_t key, std::string_view text);

// What a save keeps of the game state, and putting it back. The rest of the state
// (slot mode, flags 25-30, slot 18) is left as it is.
TSavedValues savedValues(const TGameState& state);
void storeSavedValues(const TSavedValues& values, TGameState& state);

// The bytes of a slot file.
std::string encodeSaveFile(const TSavedValues& values);
// The values of a slot file's bytes. A file that is not exactly 42 lines of
// numbers, or whose page lies outside the story, throws EPlatformError naming
// `fileName` and what is wrong with it; nothing is returned in part.
TSavedValues decodeSaveFile(std::string_view bytes, const std::string& fileName);

// Reads and decodes a slot file; a file that cannot be read throws the platform's
// file-open error.
TSavedValues readSlotFile(const std::string& fileName);

}  // namespace kiri
