// The conditional rows upstairs and below: the upper hallway (9), the bedroom and
// its safe (10, 21), 源蔵's room and its computer (11, 22), the guest room (32), the
// basement (12) and its hidden back room (24). The plain responses of these rooms
// are content (content/scenario/responses.tsv).
#include "interaction/mask_palette.h"
#include "interaction/room_tables.h"
#include "interaction/verbs.h"

namespace kiri {

namespace {

using namespace mask;
using namespace rule;

// 廊下２Ｆ. Two locked doors: 源蔵's room (key 2) and the guest room (key 4).
constexpr TRoomRule kRoom9[] = {
    {vbLook, {blue4}, {flagIs(flOwnersDoorUnlocked, 0)}, 288, {}},
    {vbLook, {blue4}, {}, 283, {}},
    {vbLook, {red4}, {flagIs(flGuestRoomDoorUnlocked, 0)}, 296, {}},
    {vbLook, {red4}, {}, 297, {}},
    {vbHit, {blue4}, {flagIs(flOwnersDoorUnlocked, 0)}, 290, {}},
    {vbHit, {blue4}, {flagIs(flOwnersDoorUnlocked, 1)}, 292, {}},
    {vbHit, {red4}, {flagIs(flGuestRoomDoorUnlocked, 0)}, 290, {}},
    {vbHit, {red4}, {flagIs(flGuestRoomDoorUnlocked, 1)}, 292, {}},
    {vbHit, anyPoint, {}, 293, {}},
    {vbUse,
     {blue4},
     {dropped(itKey2), flagIs(flOwnersDoorUnlocked, 0)},
     289,
     {setFlag(flOwnersDoorUnlocked, 1)}},
    {vbUse,
     {red4},
     {dropped(itKey4), flagIs(flGuestRoomDoorUnlocked, 0)},
     289,
     {setFlag(flGuestRoomDoorUnlocked, 1)}},
    {vbUse, anyPoint, {}, 291, {}},
};

// 寝室. The mascot costume hides the batteries; the wardrobe the costume suit.
constexpr TRoomRule kRoom10[] = {
    {vbLook, {red0}, {flagIsNot(flMascotCostumeOpened, 0)}, 329, {}},
    {vbLook, {red0}, {flagIsNot(flMascotCostumeSpokenTo, 0)}, 338, {}},
    {vbLook, {red0}, {}, 336, {}},
    {vbLook, {red3}, {flagIs(flBedroomSafeOpened, 0)}, 320, {}},
    {vbLook, {red3}, {}, 354, {}},
    {vbLook,
     {blue5},
     {slotIs(itCostumeSuit, 0)},
     328,
     {giveItem(itCostumeSuit), setPendingItem(itCostumeSuit)}},
    {vbLook, {blue5}, {}, 329, {}},
    {vbHit, {red0}, {flagIs(flMascotCostumeOpened, 0)}, 350, {}},
    {vbHit, anyPoint, {}, 333, {}},
    {vbAsk, {red0}, {flagIs(flMascotCostumeOpened, 0)}, 337, {setFlag(flMascotCostumeSpokenTo, 1)}},
    {vbAsk, {rose}, {}, 355, {setPendingItem(kSkipWipeAsk)}},
    {vbAsk, anyPoint, {}, 351, {}},
    {vbUse,
     {red0},
     {dropped(itPliers), flagIs(flMascotCostumeOpened, 0)},
     339,
     {setFlag(flMascotCostumeOpened, 1), giveItem(itBatteries), setPendingItem(itBatteries)}},
    {vbUse, {rose}, {dropped(itRope)}, 359, {}},
    {vbUse, anyPoint, {}, 352, {}},
};

// 寝室 (the safe). Right button four times, left twice, right five times, then the
// big button; any press out of turn spoils the try until the big button resets it.
constexpr TRoomRule kRoom21[] = {
    {vbHit, {blue4}, {counterIs(leftPresses, 0)}, 311, {countPress(firstRightPresses)}},
    {vbHit,
     {blue4},
     {counterIs(firstRightPresses, 4), counterIs(leftPresses, 2)},
     311,
     {countPress(secondRightPresses)}},
    {vbHit, {blue4}, {}, 311, {countPress(wrongPresses)}},
    {vbHit, {blue3}, {counterIs(firstRightPresses, 4)}, 312, {countPress(leftPresses)}},
    {vbHit, {blue3}, {}, 312, {countPress(wrongPresses)}},
    {vbHit,
     {yellow},
     {counterIs(firstRightPresses, 4), counterIs(leftPresses, 2), counterIs(secondRightPresses, 5),
      counterIs(wrongPresses, 0)},
     313,
     {setFlag(flBedroomSafeOpened, 1), giveItem(itPliers), setPendingItem(itPliers)}},
    {vbHit, {yellow}, {}, 319, {resetCounters()}},
    {vbHit, anyPoint, {}, 310, {}},
};

// 霧宮の部屋. The remote in the pen stand; the CD starts the computer's code puzzle.
constexpr TRoomRule kRoom11[] = {
    {vbLook, {red2}, {slotIs(itRemote, 0)}, 384, {giveItem(itRemote), setPendingItem(itRemote)}},
    {vbLook, {red2}, {}, 388, {}},
    {vbLook, {green3}, {slotIs(itBlueJewel, 0)}, 375, {}},
    {vbLook, {green3}, {}, 383, {}},
    {vbLook, {blue2}, {flagIs(flTelevisionCode, pzIdle)}, 372, {}},
    {vbLook, {blue2}, {}, 481, {}},
    {vbUse,
     {green0},
     {dropped(itCd), flagIs(flTelevisionCode, pzIdle), slotIs(itBlueJewel, 0)},
     382,
     {setFlag(flTelevisionCode, pzArmed)}},
    {vbUse, anyPoint, {}, 381, {}},
};

// 地下室. Dark until the flashlight works; the captive's close-up; the new wall.
constexpr TRoomRule kRoom12[] = {
    {vbLook, {red0}, {}, 465, {setCloseUpShown(0)}},
    {vbLook,
     {red3},
     {flagIs(flCaptiveFreed, 0), flagIs(flBasementLit, 0)},
     445,
     {setCloseUpShown(1)}},
    {vbLook, {blue3}, {flagIs(flBasementLit, 0)}, 444, {}},
    {vbLook, {blue3}, {flagIs(flBasementLit, 1), flagIs(flBasementWallBroken, 0)}, 474, {}},
    {vbLook, {blue3}, {}, 475, {}},
    {vbLook, {blue4, blue5, green3}, {flagIs(flBasementLit, 0)}, 444, {}},
    {vbLook, {blue4, blue5, green3}, {}, 473, {}},
    {vbHit, anyPoint, {flagIs(flBasementLit, 1)}, 476, {}},
    {vbHit, anyPoint, {}, 454, {}},
    {vbUse,
     {white},
     {dropped(itKnife), flagIs(flKnifeSharpened, 1)},
     452,
     {setFlag(flCaptiveFreed, 1), giveItem(itRope), setPendingItem(itRope)}},
    {vbUse, {white}, {dropped(itKnife), flagIs(flKnifeSharpened, 0)}, 451, {}},
    {vbUse,
     anyPoint,
     {dropped(itFlashlight), slotIs(itBatteries, 1), flagIs(flBasementLit, 0)},
     470,
     {setFlag(flBasementLit, 1)}},
    {vbUse,
     anyPoint,
     {dropped(itFlashlight), slotIs(itBatteries, 0), flagIs(flBasementLit, 0)},
     471,
     {}},
    {vbUse,
     {blue3},
     {dropped(itPickaxe), flagIs(flBasementWallBroken, 0)},
     478,
     {setFlag(flBasementWallBroken, 1), setPendingItem(kSkipWipeWallFalls)}},
    {vbUse, anyPoint, {}, 467, {}},
};

// 地下室奥. The combined jewel opens the box with the car key.
constexpr TRoomRule kRoom24[] = {
    {vbUse,
     {red3},
     {dropped(itJoinedJewel), slotIs(itCarKey, 0)},
     530,
     {giveItem(itCarKey), setPendingItem(itCarKey)}},
    {vbUse, {red3}, {droppedEither(itBlueJewel, itRedJewel), slotIs(itCarKey, 0)}, 541, {}},
    {vbUse, anyPoint, {}, 528, {}},
};

// 客間. Key 3 on the desk.
constexpr TRoomRule kRoom32[] = {
    {vbLook, {green4}, {slotIs(itKey3, 0)}, 644, {giveItem(itKey3), setPendingItem(itKey3)}},
};

static_assert(rowsAreSound(kRoom9) && rowsAreSound(kRoom10) && rowsAreSound(kRoom21) &&
              rowsAreSound(kRoom11) && rowsAreSound(kRoom12) && rowsAreSound(kRoom24) &&
              rowsAreSound(kRoom32));

using enum TVerbAfterUse;

}  // namespace

// The computer close-up (22) answers with plain responses only.
constexpr std::array<TRoomRules, 8> kUpperFloorRooms = {{
    {9, clear, kRoom9},
    {10, clear, kRoom10},
    {21, keep, kRoom21},
    {11, clear, kRoom11},
    {22, keep, {}},
    {12, clear, kRoom12},
    {24, clear, kRoom24},
    {32, keep, kRoom32},
}};

}  // namespace kiri
