// The rooms' routines, split by floor as the mansion is. Only the room table of
// room_rules.cpp and the tests read these directly.
#pragma once

#include <array>

#include "interaction/room_rule.h"

namespace kiri {

// Rooms 1-8, 30, 31, 33 and 37.
extern const std::array<TRoomRules, 12> kGroundFloorRooms;
// Rooms 9-12, 21, 22, 24 and 32.
extern const std::array<TRoomRules, 8> kUpperFloorRooms;

}  // namespace kiri
