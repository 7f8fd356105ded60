// The game state of the main window: 50 integers, most of which a save keeps.
// Index 0 is the slot mode, 1-30 the story flags, 31-48 the inventory (item i at
// 30 + i, shown by the control "inv" i) and 49 the current page. Flags and items
// are read by their names (story/story_ids.h).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "story/story_ids.h"

namespace kiri {

struct TGameState {
    std::array<std::int32_t, 50> values{};

    // 0 no slot operation, 1 the slot dialog saves, 2 it loads or a load just ended.
    std::int32_t& slotMode() { return values[0]; }
    std::int32_t slotMode() const { return values[0]; }
    std::int32_t& flag(int k) { return values[at(k, kFlagCount, 0)]; }
    std::int32_t flag(int k) const { return values[at(k, kFlagCount, 0)]; }
    std::int32_t& item(int i) { return values[at(i, kItemCount, 30)]; }
    std::int32_t item(int i) const { return values[at(i, kItemCount, 30)]; }
    std::int32_t& currentPage() { return values[49]; }
    std::int32_t currentPage() const { return values[49]; }

private:
    // Flags and items are numbered from 1; a number outside is a fault in the caller.
    static std::size_t at(int n, int count, int base) {
        if (n < 1 || n > count) throw std::out_of_range("game state number " + std::to_string(n));
        return static_cast<std::size_t>(base + n);
    }
};

}  // namespace kiri
