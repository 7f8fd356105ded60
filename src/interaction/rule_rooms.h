// The room ids that have a rule routine; every other id (the opening, the ending and
// the rest) ignores clicks and drops. The response table's compiler checks its rooms
// against this list.
#pragma once

#include <algorithm>
#include <array>

namespace kiri {

inline constexpr std::array<int, 20> kRuleRooms = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 21, 22, 24, 30, 31, 32, 33, 37};

constexpr bool hasRuleRoutine(int room) {
    return std::find(kRuleRooms.begin(), kRuleRooms.end(), room) != kRuleRooms.end();
}

}  // namespace kiri
