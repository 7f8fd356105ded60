/*
 * Both lookups scan one constant table by room id, and an id without a row becomes an empty name
 * or hub 0.
 */
#include "engine/rooms.h"

#include <array>

namespace kiri {

namespace {

struct TRoomInfo {
    int id;
    std::string_view name;
    int hub;  // 0 where the hub depends on the state (rooms 2 and 12)
};

// Rows are found by id, not position: ids are out of order, and 31, 37 and 39 share hub 601.
constexpr std::array<TRoomInfo, 23> kRooms{{
    {1, "廊下１Ｆ", 1},      {2, "書斎", 0},          {3, "キッチン", 81},   {4, "広い部屋", 121},
    {38, "広い部屋", 121},   {5, "フロ", 161},        {6, "フロ", 161},      {7, "中庭", 201},
    {8, "和室", 241},        {9, "廊下２Ｆ", 281},    {10, "寝室", 321},     {21, "寝室", 321},
    {11, "霧宮の部屋", 361}, {22, "霧宮の部屋", 361}, {12, "地下室", 0},     {24, "地下室奥", 521},
    {30, "娯楽室", 561},     {31, "物置", 601},       {37, "物置", 601},     {39, "物置", 601},
    {32, "客間", 641},       {40, "客間", 641},       {33, "廊下１Ｆ", 550},
}};

const TRoomInfo* find(int room) {
    for (const TRoomInfo& r : kRooms)
        if (r.id == room) return &r;
    return nullptr;
}

}  // namespace

std::string_view roomName(int room) {
    const TRoomInfo* r = find(room);
    return r ? r->name : std::string_view{};
}

int hubPage(int room, bool holdsKnife, bool captiveFreed) {
    // Rooms 2 and 12 must be decided before the lookup: their rows hold 0, which a load takes as
    // no hub.
    if (room == 2) return holdsKnife ? 68 : 41;
    if (room == 12) return captiveFreed ? 442 : 441;
    const TRoomInfo* r = find(room);
    return r ? r->hub : 0;
}

}  // namespace kiri
