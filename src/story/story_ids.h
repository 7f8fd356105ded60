// The names of the story's flags and items. The game state, the save file and the
// inventory icons number both from 1 (flag k, item i, icon "inv" i); the names are
// those numbers, so they index the state directly and fill the constant tables.
#pragma once

namespace kiri {

inline constexpr int kFlagCount = 30;
inline constexpr int kItemCount = 18;

// The story flags. Most hold 0 or 1; the bath door and the two code puzzles hold
// the states below. Flags 25 to 30 are never set or read.
enum TStoryFlag : int {
    flStudyDoorUnlocked = 1,
    flKnifeSharpened = 2,
    flStereoLookedAt = 3,  // the first look gives nothing, the second the CD
    flGardenDoorFoundOpen = 4,
    flBathDoor = 5,  // TBathDoor
    flTatamiTried = 6,
    flTatamiLifted = 7,
    flTatamiOpeningSeen = 8,
    flRopeTied = 9,  // to the courtyard's pillar
    flPickaxeTaken = 10,
    flBatherSpokenTo = 11,
    flBasementLit = 12,
    flMascotCostumeOpened = 13,  // the bedroom's costume, cut open with the pliers
    flMascotCostumeSpokenTo = 14,
    flBedroomSafeOpened = 15,
    flOwnersDoorUnlocked = 16,
    flTelevisionCode = 17,  // TCodePuzzle: the code typed at the owner's computer
    flCaptiveFreed = 18,
    flBasementWallBroken = 19,
    flCostumeSuitGiven = 20,  // handed to the bather
    flStoreroomDoorUnlocked = 21,
    flStoreroomSafeCode = 22,  // TCodePuzzle: the push-button safe's number
    flGuestRoomDoorUnlocked = 23,
    flTelevisionOn = 24,
};

// flBathDoor.
enum TBathDoor : int {
    bdUntouched = 0,
    bdSomeoneHeard = 1,  // a look at the door heard someone inside
    bdKnocked = 2,
};

// flTelevisionCode and flStoreroomSafeCode.
enum TCodePuzzle : int {
    pzIdle = 0,    // not armed yet, or solved and its box put away
    pzArmed = 1,   // its box shows in its close-up
    pzSolved = 2,  // the next wipe-in hides its box and sets it back to idle
};

// The items, each held in the inventory slot and shown by the icon of its number.
enum TItem : int {
    itKey1 = 1,   // カギ１, the study's spare key
    itKnife = 2,  // 刃こぼれしているナイフ, ナイフ once sharpened
    itCd = 3,
    itPickaxe = 4,
    itKey2 = 5,  // カギ２, the owner's room
    itRope = 6,
    itFlashlight = 7,
    itBatteries = 8,
    itCostumeSuit = 9,
    itPliers = 10,
    itBlueJewel = 11,
    itCarKey = 12,
    itRedJewel = 13,
    itRemote = 14,
    itKey3 = 15,         // カギ３, the storeroom
    itKey4 = 16,         // カギ４, the guest room
    itJoinedJewel = 17,  // the blue and the red jewel fitted together
    itClothes = 18,      // 私服: nothing gives or takes it
};

// Values of pendingItem beside the items: they name no item and only make the next
// scene change skip the wipe to black, so the changed picture comes in over the old.
enum TSkipWipe : int {
    kSkipWipeWallFalls = 20,     // the basement wall broken
    kSkipWipeRopeOrTatami = 30,  // the rope at the courtyard's pillar, the tatami lifted
    kSkipWipeAsk = 999,          // the one asked comes in with the answer
};

}  // namespace kiri
