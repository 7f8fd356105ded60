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
    {vbLook, {red0}, {flagIsNot(flStudyDoorUnlocked, 1)}, 8, {}},
    {vbLook, {red0}, {slotIsNot(itKnife, 0)}, 15, {}},
    {vbLook, {red0}, {}, 2, {}},
    {vbHit, {red0}, {flagIs(flStudyDoorUnlocked, 0)}, 11, {}},
    {vbUse,
     {red0},
     {dropped(itKey1), flagIs(flStudyDoorUnlocked, 0)},
     10,
     {setFlag(flStudyDoorUnlocked, 1)}},
    {vbUse, anyPoint, {}, 12, {}},
};

// 書斎. The knife under the desk; 正隆 trades key 4 for a key and the letter.
constexpr TRoomRule kRoom2[] = {
    {vbLook, {green0}, {slotIs(itKnife, 0)}, 54, {}},
    {vbGet,
     {green0},
     {slotIs(itKnife, 0)},
     56,
     {giveItem(itKnife), showIcon(itKnife), setPendingItem(itKnife)}},
    {vbAsk, {mauve}, {}, 75, {setPendingItem(kSkipWipeAsk)}},
    {vbAsk, anyPoint, {}, 69, {}},
    {vbUse, {mauve}, {dropped(itKnife)}, 74, {}},
    {vbUse,
     {mauve},
     {droppedEither(itKey1, itKey2), slotIs(itKey4, 0), flagIs(flMascotCostumeOpened, 1)},
     77,
     {giveItem(itKey4), setPendingItem(itKey4)}},
    {vbUse, anyPoint, {}, 70, {}},
};

// キッチン. Key 1 in the sugar jar; the whetstone sharpens the knife.
constexpr TRoomRule kRoom3[] = {
    {vbLook, {blue1}, {slotIs(itKey1, 0)}, 90, {giveItem(itKey1), setPendingItem(itKey1)}},
    {vbUse,
     {blue0},
     {dropped(itKnife), flagIs(flKnifeSharpened, 0)},
     104,
     {setFlag(flKnifeSharpened, 1), setHint(itKnife, "ナイフ")}},
    {vbUse, {blue0}, {dropped(itKnife), flagIs(flKnifeSharpened, 1)}, 105, {}},
    {vbUse, anyPoint, {}, 106, {}},
};

// 広い部屋. The stereo gives the CD on the second look; the remote switches the TV on.
constexpr TRoomRule kRoom4[] = {
    {vbLook, {blue0}, {slotIs(itCd, 1)}, 155, {}},
    {vbLook, {blue0}, {flagIs(flStereoLookedAt, 0)}, 127, {setFlag(flStereoLookedAt, 1)}},
    {vbLook, {blue0}, {slotIs(itCd, 0)}, 128, {giveItem(itCd), setPendingItem(itCd)}},
    {vbLook, {blue3}, {flagIs(flTelevisionOn, 1), slotIs(itBlueJewel, 0)}, 154, {}},
    {vbLook, {blue3}, {flagIs(flTelevisionOn, 1), slotIs(itBlueJewel, 1)}, 132, {}},
    {vbLook, {blue3}, {}, 156, {}},
    {vbLook, {blue4}, {flagIs(flGardenDoorFoundOpen, 0)}, 141, {setFlag(flGardenDoorFoundOpen, 1)}},
    {vbLook, {blue4}, {}, 122, {}},
    {vbAsk,
     {slate},
     {flagIs(flTelevisionOn, 1), slotIs(itBlueJewel, 0)},
     148,
     {setPendingItem(kSkipWipeAsk)}},
    {vbAsk, {slate}, {}, 147, {setPendingItem(kSkipWipeAsk)}},
    {vbAsk, anyPoint, {}, 138, {}},
    {vbUse, {blue0}, {dropped(itCd)}, 139, {}},
    {vbUse,
     {blue3},
     {dropped(itRemote), flagIs(flTelevisionOn, 0)},
     150,
     {setFlag(flTelevisionOn, 1)}},
    {vbUse, {slate}, {dropped(itRope)}, 146, {}},
    {vbUse, anyPoint, {}, 142, {}},
};

// フロ (the changing room). The bath door: someone heard inside, then knocked.
constexpr TRoomRule kRoom5[] = {
    {vbLook,
     {blue0},
     {flagIs(flCostumeSuitGiven, 1), slotIs(itKey2, 0)},
     421,
     {giveItem(itKey2), setPendingItem(itKey2)}},
    {vbLook, {blue0}, {flagIs(flCostumeSuitGiven, 1), slotIs(itKey2, 1)}, 423, {}},
    {vbLook,
     {blue0},
     {flagIs(flBathDoor, bdUntouched)},
     164,
     {setFlag(flBathDoor, bdSomeoneHeard)}},
    {vbLook, {blue0}, {flagIs(flBathDoor, bdSomeoneHeard)}, 178, {}},
    {vbLook, {blue0}, {}, 401, {}},
    {vbHit, {blue0}, {flagIs(flCostumeSuitGiven, 0), flagIs(flBathDoor, bdUntouched)}, 173, {}},
    {vbHit,
     {blue0},
     {flagIs(flCostumeSuitGiven, 0), flagIs(flBathDoor, bdSomeoneHeard)},
     176,
     {setFlag(flBathDoor, bdKnocked)}},
    {vbHit, {blue0}, {flagIs(flCostumeSuitGiven, 1)}, 175, {}},
    {vbHit, {blue0}, {}, 0, {}},
    {vbHit, {blue5}, {}, 173, {}},
    {vbHit, anyPoint, {}, 175, {}},
};

// フロ (the bath). The bather wants something to wear.
constexpr TRoomRule kRoom6[] = {
    {vbLook, {cyan}, {flagIs(flBatherSpokenTo, 0)}, 180, {}},
    {vbLook, {cyan}, {flagIs(flBatherSpokenTo, 1)}, 403, {}},
    {vbAsk, {yellow}, {flagIs(flBatherSpokenTo, 0)}, 405, {setFlag(flBatherSpokenTo, 1)}},
    {vbAsk, {yellow}, {}, 411, {}},
    {vbUse, {yellow}, {dropped(itCostumeSuit)}, 413, {setFlag(flCostumeSuitGiven, 1)}},
};

// 中庭. The pickaxe in the flower bed has no test of its own: it repeats.
constexpr TRoomRule kRoom7[] = {
    {vbGet,
     {green3},
     {},
     215,
     {setFlag(flPickaxeTaken, 1), giveItem(itPickaxe), setPendingItem(itPickaxe)}},
    {vbGet, anyPoint, {}, 217, {}},
    {vbUse,
     {blue3},
     {dropped(itRope), flagIs(flRopeTied, 0)},
     221,
     {setFlag(flRopeTied, 1), setPendingItem(kSkipWipeRopeOrTatami)}},
    {vbUse, anyPoint, {}, 222, {}},
};

// 和室. The tatami comes up on the second pull; the way out with the car key ends the game.
constexpr TRoomRule kRoom8[] = {
    {vbLook,
     {red0},
     {flagIs(flTatamiLifted, 1), flagIs(flTatamiOpeningSeen, 0)},
     253,
     {setFlag(flTatamiOpeningSeen, 1)}},
    {vbLook,
     {red0},
     {flagIs(flTatamiLifted, 1), flagIs(flTatamiOpeningSeen, 1), flagIs(flCaptiveFreed, 0)},
     261,
     {}},
    {vbLook, {red0}, {flagIs(flTatamiLifted, 1), flagIs(flTatamiOpeningSeen, 1)}, 265, {}},
    {vbLook, {cyan}, {slotIs(itCarKey, 1)}, 479, {}},
    {vbLook, {cyan}, {}, 242, {}},
    {vbGet, {red4}, {flagIs(flTatamiTried, 0)}, 248, {setFlag(flTatamiTried, 1)}},
    {vbGet, {red4}, {}, 263, {setFlag(flTatamiLifted, 1), setPendingItem(kSkipWipeRopeOrTatami)}},
    {vbGet, {blue0, cyan}, {flagIs(flTatamiTried, 0)}, 248, {setFlag(flTatamiTried, 1)}},
    {vbGet, {blue0, cyan}, {flagIs(flTatamiLifted, 0)}, 249, {}},
    {vbGet, {blue0, cyan}, {}, 264, {}},
    {vbGet, anyPoint, {}, 255, {}},
};

// 廊下１Ｆ (east). The storeroom door opens with key 3.
constexpr TRoomRule kRoom33[] = {
    {vbLook, {red0}, {flagIs(flStoreroomDoorUnlocked, 1)}, 548, {}},
    {vbLook, {red0}, {}, 552, {}},
    {vbHit, {red0}, {flagIs(flStoreroomDoorUnlocked, 0)}, 557, {}},
    {vbHit, {red0}, {}, 0, {}},
    {vbHit, anyPoint, {}, 559, {}},
    {vbUse,
     {red0},
     {dropped(itKey3), flagIs(flStoreroomDoorUnlocked, 0)},
     549,
     {setFlag(flStoreroomDoorUnlocked, 1)}},
    {vbUse, anyPoint, {}, 558, {}},
};

// 物置. The flashlight on the shelf; the push-button safe arms the second code.
constexpr TRoomRule kRoom31[] = {
    {vbLook,
     {blue4},
     {slotIs(itFlashlight, 0)},
     613,
     {giveItem(itFlashlight), setPendingItem(itFlashlight)}},
    {vbLook, {green4}, {slotIs(itRedJewel, 1)}, 616, {}},
    {vbLook, {green4}, {}, 620, {setFlag(flStoreroomSafeCode, pzArmed)}},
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
