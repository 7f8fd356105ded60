// The conditional rows of the ground floor: the hallways (1, 33), the study (2), the
// kitchen (3), the wide room with its TV close-up (4), the changing room and the
// bath (5, 6), the courtyard (7), the Japanese room (8), the recreation room (30)
// and the storeroom with its push-button safe (31, 37). The plain responses of
// these rooms are content (content/scenario/responses.tsv).
#include "interaction/mask_palette.h"
#include "interaction/room_tables.h"
#include "interaction/verbs.h"

namespace kiri {

namespace {

using namespace mask;
using namespace rule;

// 廊下１Ｆ (west). The study door opens with key 1.
constexpr TRoomRule kRoom1[] = {
    {vbLook, {red0}, {flagIsNot(1, 1)}, 8, {}},
    {vbLook, {red0}, {slotIsNot(2, 0)}, 15, {}},
    {vbLook, {red0}, {}, 2, {}},
    {vbHit, {red0}, {flagIs(1, 0)}, 11, {}},
    {vbUse, {red0}, {dropped(1), flagIs(1, 0)}, 10, {setFlag(1, 1)}},
    {vbUse, anyPoint, {}, 12, {}},
};

// 書斎. The knife under the desk; 正隆 trades key 4 for a key and the letter.
constexpr TRoomRule kRoom2[] = {
    {vbLook, {green0}, {slotIs(2, 0)}, 54, {}},
    {vbGet, {green0}, {slotIs(2, 0)}, 56, {giveItem(2), showIcon(2), setPendingItem(2)}},
    {vbAsk, {mauve}, {}, 75, {setPendingItem(999)}},
    {vbAsk, anyPoint, {}, 69, {}},
    {vbUse, {mauve}, {dropped(2)}, 74, {}},
    {vbUse,
     {mauve},
     {droppedEither(1, 5), slotIs(16, 0), flagIs(13, 1)},
     77,
     {giveItem(16), setPendingItem(16)}},
    {vbUse, anyPoint, {}, 70, {}},
};

// キッチン. Key 1 in the sugar jar; the whetstone sharpens the knife.
constexpr TRoomRule kRoom3[] = {
    {vbLook, {blue1}, {slotIs(1, 0)}, 90, {giveItem(1), setPendingItem(1)}},
    {vbUse, {blue0}, {dropped(2), flagIs(2, 0)}, 104, {setFlag(2, 1), setHint(2, "ナイフ")}},
    {vbUse, {blue0}, {dropped(2), flagIs(2, 1)}, 105, {}},
    {vbUse, anyPoint, {}, 106, {}},
};

// 広い部屋. The stereo gives the CD on the second look; the remote switches the TV on.
constexpr TRoomRule kRoom4[] = {
    {vbLook, {blue0}, {slotIs(3, 1)}, 155, {}},
    {vbLook, {blue0}, {flagIs(3, 0)}, 127, {setFlag(3, 1)}},
    {vbLook, {blue0}, {slotIs(3, 0)}, 128, {giveItem(3), setPendingItem(3)}},
    {vbLook, {blue3}, {flagIs(24, 1), slotIs(11, 0)}, 154, {}},
    {vbLook, {blue3}, {flagIs(24, 1), slotIs(11, 1)}, 132, {}},
    {vbLook, {blue3}, {}, 156, {}},
    {vbLook, {blue4}, {flagIs(4, 0)}, 141, {setFlag(4, 1)}},
    {vbLook, {blue4}, {}, 122, {}},
    {vbAsk, {slate}, {flagIs(24, 1), slotIs(11, 0)}, 148, {setPendingItem(999)}},
    {vbAsk, {slate}, {}, 147, {setPendingItem(999)}},
    {vbAsk, anyPoint, {}, 138, {}},
    {vbUse, {blue0}, {dropped(3)}, 139, {}},
    {vbUse, {blue3}, {dropped(14), flagIs(24, 0)}, 150, {setFlag(24, 1)}},
    {vbUse, {slate}, {dropped(6)}, 146, {}},
    {vbUse, anyPoint, {}, 142, {}},
};

// フロ (the changing room). Flag 5 follows the bath door: heard, then knocked.
constexpr TRoomRule kRoom5[] = {
    {vbLook, {blue0}, {flagIs(20, 1), slotIs(5, 0)}, 421, {giveItem(5), setPendingItem(5)}},
    {vbLook, {blue0}, {flagIs(20, 1), slotIs(5, 1)}, 423, {}},
    {vbLook, {blue0}, {flagIs(5, 0)}, 164, {setFlag(5, 1)}},
    {vbLook, {blue0}, {flagIs(5, 1)}, 178, {}},
    {vbLook, {blue0}, {}, 401, {}},
    {vbHit, {blue0}, {flagIs(20, 0), flagIs(5, 0)}, 173, {}},
    {vbHit, {blue0}, {flagIs(20, 0), flagIs(5, 1)}, 176, {setFlag(5, 2)}},
    {vbHit, {blue0}, {flagIs(20, 1)}, 175, {}},
    {vbHit, {blue0}, {}, 0, {}},
    {vbHit, {blue5}, {}, 173, {}},
    {vbHit, anyPoint, {}, 175, {}},
};

// フロ (the bath). The bather wants something to wear.
constexpr TRoomRule kRoom6[] = {
    {vbLook, {cyan}, {flagIs(11, 0)}, 180, {}},
    {vbLook, {cyan}, {flagIs(11, 1)}, 403, {}},
    {vbAsk, {yellow}, {flagIs(11, 0)}, 405, {setFlag(11, 1)}},
    {vbAsk, {yellow}, {}, 411, {}},
    {vbUse, {yellow}, {dropped(9)}, 413, {setFlag(20, 1)}},
};

// 中庭. The pickaxe in the flower bed has no test of its own: it repeats.
constexpr TRoomRule kRoom7[] = {
    {vbGet, {green3}, {}, 215, {setFlag(10, 1), giveItem(4), setPendingItem(4)}},
    {vbGet, anyPoint, {}, 217, {}},
    {vbUse, {blue3}, {dropped(6), flagIs(9, 0)}, 221, {setFlag(9, 1), setPendingItem(30)}},
    {vbUse, anyPoint, {}, 222, {}},
};

// 和室. The tatami comes up on the second pull; the way out with the car key ends the game.
constexpr TRoomRule kRoom8[] = {
    {vbLook, {red0}, {flagIs(7, 1), flagIs(8, 0)}, 253, {setFlag(8, 1)}},
    {vbLook, {red0}, {flagIs(7, 1), flagIs(8, 1), flagIs(18, 0)}, 261, {}},
    {vbLook, {red0}, {flagIs(7, 1), flagIs(8, 1)}, 265, {}},
    {vbLook, {cyan}, {slotIs(12, 1)}, 479, {}},
    {vbLook, {cyan}, {}, 242, {}},
    {vbGet, {red4}, {flagIs(6, 0)}, 248, {setFlag(6, 1)}},
    {vbGet, {red4}, {}, 263, {setFlag(7, 1), setPendingItem(30)}},
    {vbGet, {blue0, cyan}, {flagIs(6, 0)}, 248, {setFlag(6, 1)}},
    {vbGet, {blue0, cyan}, {flagIs(7, 0)}, 249, {}},
    {vbGet, {blue0, cyan}, {}, 264, {}},
    {vbGet, anyPoint, {}, 255, {}},
};

// 廊下１Ｆ (east). The storeroom door opens with key 3.
constexpr TRoomRule kRoom33[] = {
    {vbLook, {red0}, {flagIs(21, 1)}, 548, {}},
    {vbLook, {red0}, {}, 552, {}},
    {vbHit, {red0}, {flagIs(21, 0)}, 557, {}},
    {vbHit, {red0}, {}, 0, {}},
    {vbHit, anyPoint, {}, 559, {}},
    {vbUse, {red0}, {dropped(15), flagIs(21, 0)}, 549, {setFlag(21, 1)}},
    {vbUse, anyPoint, {}, 558, {}},
};

// 物置. The flashlight on the shelf; the push-button safe arms the second code.
constexpr TRoomRule kRoom31[] = {
    {vbLook, {blue4}, {slotIs(7, 0)}, 613, {giveItem(7), setPendingItem(7)}},
    {vbLook, {green4}, {slotIs(13, 1)}, 616, {}},
    {vbLook, {green4}, {}, 620, {setFlag(22, 1)}},
};

static_assert(rowsAreSound(kRoom1) && rowsAreSound(kRoom2) && rowsAreSound(kRoom3) &&
              rowsAreSound(kRoom4) && rowsAreSound(kRoom5) && rowsAreSound(kRoom6) &&
              rowsAreSound(kRoom7) && rowsAreSound(kRoom8) && rowsAreSound(kRoom33) &&
              rowsAreSound(kRoom31));

using enum TVerbAfterUse;

}  // namespace

// The recreation room (30) and the push-button safe (37) answer with plain
// responses only.
constexpr std::array<TRoomRules, 12> kGroundFloorRooms = {{
    {1, clear, kRoom1},
    {2, keep, kRoom2},
    {3, clear, kRoom3},
    {4, clear, kRoom4},
    {5, keep, kRoom5},
    // Nothing answers most items in the bath, and the verb goes back all the same.
    {6, clearEvenIfNothing, kRoom6},
    {7, clear, kRoom7},
    {8, keep, kRoom8},
    {30, keep, {}},
    {31, keep, kRoom31},
    {33, clear, kRoom33},
    {37, keep, {}},
}};

}  // namespace kiri
