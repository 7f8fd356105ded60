// The rooms' conditional rows as the mansion's rooms describe them: for a state of
// the flags and items and a click or a drop, the page that comes next and what
// changes. Pages of plain responses are content and are not pinned here; where a
// plain response matters, the test reads it from the compiled table.
#include "interaction/room_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interaction/mask_palette.h"
#include "interaction/verbs.h"
#include "rule_world.h"

namespace kiri {
namespace {

using namespace mask;
using test::TRuleWorld;

// One value to store: v goes to slot n when isSlot is true, otherwise to flag n. Flags and slots
// are numbered separately, so flag 2 and slot 2 are different things.
struct TSet {
    bool isSlot;
    int n;
    int v;
};
TSet flag(int k, int v) {
    return {false, k, v};
}
// Slots are written only as held, with value 1, while a flag needs its value because flag 5 also
// takes 2.
TSet slot(int i) {
    return {true, i, 1};
}

// One line of a room's table. The case starts from an empty world plus given, and then lists only
// the changes: what given set must still be there afterwards and need not be repeated.
struct TRoomCase {
    int room;
    std::vector<TSet> given;
    int verb;
    TColor at;
    int item;                // the dropped item, for a use
    int page;                // 0: nothing is chosen
    std::vector<TSet> then;  // the flags and slots the click changes
    // Left out in most cases, which then claim that the click leaves no pending item.
    int pendingItem = 0;
};

// No case below expects this page, so a page that was left alone cannot be mistaken for one that
// was entered.
constexpr int kStartPage = 600;

// The conditional yields a reference to the slot or the flag, so the assignment writes straight
// into the world. Values are stored in order, and a later one for the same number wins.
void set(TRuleWorld& w, const std::vector<TSet>& values) {
    for (const TSet& s : values) (s.isSlot ? w.slot(s.n) : w.flag(s.n)) = s.v;
}

// The flags and slots that are set, and the page: "flag 5=2 slot 3=1 page 164".
std::string describe(const TGameState& gs) {
    std::string text;
    // Flags and slots count from 1 up to and including their count. Zeros are left out, so a
    // difference between two states is easy to find in a failure message.
    for (int k = 1; k <= kFlagCount; ++k)
        if (gs.flag(k) != 0)
            text += "flag " + std::to_string(k) + "=" + std::to_string(gs.flag(k)) + " ";
    for (int i = 1; i <= kItemCount; ++i)
        if (gs.item(i) != 0)
            text += "slot " + std::to_string(i) + "=" + std::to_string(gs.item(i)) + " ";
    return text + "page " + std::to_string(gs.currentPage());
}

// Runs one case and compares the whole state, not just the listed changes. The expected world is
// the state before the click with then applied to it, so a flag or slot that a row changes without
// the case naming it fails as well.
void check(const TRoomCase& c) {
    TRuleWorld w;
    w.currentPage() = kStartPage;
    set(w, c.given);
    // The copy has to be taken before the click. Taken afterwards it would already hold the row's
    // changes, and an unexpected one would go unnoticed.
    TGameState expected = w.gameState;
    // Only a use carries an item, so the other verbs go through click and ignore the item column.
    const int page = c.verb == vbUse ? w.drop(c.room, c.item, c.at) : w.click(c.room, c.verb, c.at);
    EXPECT_EQ(page, c.page);
    TRuleWorld want;
    want.gameState = expected;
    set(want, c.then);
    // Page 0 means that nothing was chosen, and the state must then still hold the start page
    // rather than 0.
    want.currentPage() = c.page != 0 ? c.page : kStartPage;
    EXPECT_EQ(describe(w.gameState), describe(want.gameState));
    // The description covers flags, slots and the page only, so the pending item needs its own
    // check.
    EXPECT_EQ(w.pendingItem, c.pendingItem);
}

// Each case gets a world of its own inside check, so cases can be added, removed or reordered
// without affecting one another. Sequences that build on earlier clicks belong in the walks
// further down.
void checkAll(const std::vector<TRoomCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The checks sit on the same source lines for all cases; the trace is what tells which
        // case failed. The index counts from 0 within one call of checkAll.
        SCOPED_TRACE(testing::Message() << "case " << i << ": room " << cases[i].room << ", verb "
                                        << cases[i].verb << ", item " << cases[i].item);
        check(cases[i]);
    }
}

// Most groups give the same click under different states, so the page shows which row won. The
// stereo in room 4 is a chain: the first look shows 127 and sets flag 3, the next shows 128 and
// fills slot 3, and after that it shows 155. The pickaxe differs: with flag 10 and slot 4 already
// set it still shows 215 and makes item 4 pending again.
TEST(GroundFloorRules, DoorsKeysAndFinds) {
    // In room 2 at mauve, items 1 and 5 both give page 77 and slot 16, but only with flag 13 set
    // and slot 16 empty. Another item, another point or a filled slot 16 falls back to 70, and the
    // knife gets 74 whatever the flags are. In room 4 asking at slate gives 148 only between flag
    // 24 being set and slot 11 being filled; before and after it gives 147.
    checkAll({
        // Room 1: the study door, locked until key 1 has turned in it.
        {1, {}, vbLook, red0, 0, 8, {}},
        {1, {flag(1, 1)}, vbLook, red0, 0, 2, {}},
        {1, {flag(1, 1), slot(2)}, vbLook, red0, 0, 15, {}},
        {1, {}, vbHit, red0, 0, 11, {}},
        {1, {flag(1, 1)}, vbHit, red0, 0, 0, {}},
        {1, {}, vbUse, red0, 1, 10, {flag(1, 1)}},
        {1, {flag(1, 1)}, vbUse, red0, 1, 12, {}},
        {1, {}, vbUse, red0, 5, 12, {}},
        {1, {}, vbUse, clBlack, 1, 12, {}},
        {1, {}, vbLook, clBlack, 0, 0, {}},
        // Room 2: the knife under the desk, and 正隆.
        {2, {}, vbLook, green0, 0, 54, {}},
        {2, {slot(2)}, vbLook, green0, 0, 0, {}},
        {2, {}, vbGet, green0, 0, 56, {slot(2)}, 2},
        {2, {slot(2)}, vbGet, green0, 0, 0, {}},
        {2, {}, vbAsk, mauve, 0, 75, {}, 999},
        {2, {}, vbAsk, clBlack, 0, 69, {}},
        {2, {}, vbUse, mauve, 2, 74, {}},
        {2, {flag(2, 1), flag(13, 1)}, vbUse, mauve, 2, 74, {}},
        {2, {flag(13, 1)}, vbUse, mauve, 1, 77, {slot(16)}, 16},
        {2, {flag(13, 1)}, vbUse, mauve, 5, 77, {slot(16)}, 16},
        {2, {}, vbUse, mauve, 1, 70, {}},
        {2, {flag(13, 1), slot(16)}, vbUse, mauve, 5, 70, {}},
        {2, {flag(13, 1)}, vbUse, mauve, 3, 70, {}},
        {2, {flag(13, 1)}, vbUse, red0, 1, 70, {}},
        // Room 3: key 1 in the sugar jar; the whetstone.
        {3, {}, vbLook, blue1, 0, 90, {slot(1)}, 1},
        {3, {slot(1)}, vbLook, blue1, 0, 0, {}},
        {3, {}, vbUse, blue0, 2, 104, {flag(2, 1)}},
        {3, {flag(2, 1)}, vbUse, blue0, 2, 105, {}},
        {3, {}, vbUse, blue0, 1, 106, {}},
        {3, {}, vbUse, clInvalid, 2, 106, {}},
        // Room 4: the stereo, the TV and the garden door.
        {4, {}, vbLook, blue0, 0, 127, {flag(3, 1)}},
        {4, {flag(3, 1)}, vbLook, blue0, 0, 128, {slot(3)}, 3},
        {4, {flag(3, 1), slot(3)}, vbLook, blue0, 0, 155, {}},
        {4, {}, vbLook, blue3, 0, 156, {}},
        {4, {flag(24, 1)}, vbLook, blue3, 0, 154, {}},
        {4, {flag(24, 1), slot(11)}, vbLook, blue3, 0, 132, {}},
        {4, {}, vbLook, blue4, 0, 141, {flag(4, 1)}},
        {4, {flag(4, 1)}, vbLook, blue4, 0, 122, {}},
        {4, {}, vbAsk, slate, 0, 147, {}, 999},
        {4, {flag(24, 1)}, vbAsk, slate, 0, 148, {}, 999},
        {4, {flag(24, 1), slot(11)}, vbAsk, slate, 0, 147, {}, 999},
        {4, {}, vbAsk, blue0, 0, 138, {}},
        {4, {}, vbUse, blue0, 3, 139, {}},
        {4, {}, vbUse, blue3, 14, 150, {flag(24, 1)}},
        {4, {flag(24, 1)}, vbUse, blue3, 14, 142, {}},
        {4, {}, vbUse, slate, 6, 146, {}},
        {4, {}, vbUse, slate, 3, 142, {}},
        // Room 7: the pickaxe has no test of its own and repeats.
        {7, {}, vbGet, green3, 0, 215, {flag(10, 1), slot(4)}, 4},
        {7, {flag(10, 1), slot(4)}, vbGet, green3, 0, 215, {}, 4},
        {7, {}, vbGet, clBlack, 0, 217, {}},
        {7, {}, vbUse, blue3, 6, 221, {flag(9, 1)}, 30},
        {7, {flag(9, 1)}, vbUse, blue3, 6, 222, {}},
        {7, {}, vbUse, blue3, 4, 222, {}},
        // Room 33: the storeroom door and key 3.
        {33, {}, vbLook, red0, 0, 552, {}},
        {33, {flag(21, 1)}, vbLook, red0, 0, 548, {}},
        {33, {}, vbHit, red0, 0, 557, {}},
        {33, {flag(21, 1)}, vbHit, red0, 0, 0, {}},
        {33, {}, vbHit, clBlack, 0, 559, {}},
        {33, {}, vbUse, red0, 15, 549, {flag(21, 1)}},
        {33, {flag(21, 1)}, vbUse, red0, 15, 558, {}},
        {33, {}, vbUse, red0, 16, 558, {}},
        // Room 31: the flashlight, and the push-button safe that arms the second code.
        {31, {}, vbLook, blue4, 0, 613, {slot(7)}, 7},
        {31, {slot(7)}, vbLook, blue4, 0, 0, {}},
        {31, {}, vbLook, green4, 0, 620, {flag(22, 1)}},
        {31, {flag(22, 1)}, vbLook, green4, 0, 620, {}},
        {31, {slot(13)}, vbLook, green4, 0, 616, {}},
    });
}

// Flag 5 holds the stage of the bath door: a look takes it from 0 to 1, and a knock then takes it
// to 2. A knock at stage 0 shows 173 and changes nothing, so the look has to come first. Rooms
// depend on each other here: using item 9 in room 6 sets flag 20, and that flag lets room 5 give
// slot 5 on page 421.
TEST(GroundFloorRules, TheBathAndTheJapaneseRoom) {
    // In room 8 flag 6 comes first, set by a get at red4, blue0 or cyan, all with page 248. Only
    // then does red4 give 263 and set flag 7, while cyan gives 249. Looking at red0 chooses
    // nothing until flag 7 is set; it then shows 253 and sets flag 8, later 261, and 265 once flag
    // 18 is set too.
    checkAll({
        // Room 5: the bath door is heard, knocked on, opened; later it holds key 2.
        {5, {}, vbLook, blue0, 0, 164, {flag(5, 1)}},
        {5, {flag(5, 1)}, vbLook, blue0, 0, 178, {}},
        {5, {flag(5, 2)}, vbLook, blue0, 0, 401, {}},
        {5, {flag(5, 2), flag(20, 1)}, vbLook, blue0, 0, 421, {slot(5)}, 5},
        {5, {flag(5, 2), flag(20, 1), slot(5)}, vbLook, blue0, 0, 423, {}},
        {5, {}, vbHit, blue0, 0, 173, {}},
        {5, {flag(5, 1)}, vbHit, blue0, 0, 176, {flag(5, 2)}},
        {5, {flag(5, 2)}, vbHit, blue0, 0, 0, {}},
        {5, {flag(5, 2), flag(20, 1)}, vbHit, blue0, 0, 175, {}},
        {5, {}, vbHit, blue5, 0, 173, {}},
        {5, {}, vbHit, clBlack, 0, 175, {}},
        // Room 6: the bather.
        {6, {}, vbLook, cyan, 0, 180, {}},
        {6, {flag(11, 1)}, vbLook, cyan, 0, 403, {}},
        {6, {}, vbAsk, yellow, 0, 405, {flag(11, 1)}},
        {6, {flag(11, 1)}, vbAsk, yellow, 0, 411, {}},
        {6, {}, vbAsk, clBlack, 0, 0, {}},
        {6, {}, vbUse, yellow, 9, 413, {flag(20, 1)}},
        {6, {}, vbUse, yellow, 2, 0, {}},
        {6, {}, vbUse, clBlack, 9, 0, {}},
        // Room 8: the tatami, the opening under it and the way out.
        {8, {}, vbGet, red4, 0, 248, {flag(6, 1)}},
        {8, {flag(6, 1)}, vbGet, red4, 0, 263, {flag(7, 1)}, 30},
        {8, {}, vbGet, blue0, 0, 248, {flag(6, 1)}},
        {8, {}, vbGet, cyan, 0, 248, {flag(6, 1)}},
        {8, {flag(6, 1)}, vbGet, cyan, 0, 249, {}},
        {8, {flag(6, 1), flag(7, 1)}, vbGet, blue0, 0, 264, {}},
        {8, {}, vbGet, clBlack, 0, 255, {}},
        {8, {}, vbLook, red0, 0, 0, {}},
        {8, {flag(7, 1)}, vbLook, red0, 0, 253, {flag(8, 1)}},
        {8, {flag(7, 1), flag(8, 1)}, vbLook, red0, 0, 261, {}},
        {8, {flag(7, 1), flag(8, 1), flag(18, 1)}, vbLook, red0, 0, 265, {}},
        {8, {}, vbLook, cyan, 0, 242, {}},
        {8, {slot(12)}, vbLook, cyan, 0, 479, {}},
    });
}

// Each door in room 9 has its own item and flag: item 5 and flag 16 for blue4, item 16 and flag 23
// for red4. The swapped pairs are tried as well and must give 291 and leave both flags clear,
// which would catch a row that tests the item but not the door.
TEST(UpperFloorRules, DoorsTheBedroomAndTheOwnersRoom) {
    // In room 10 flag 13 outranks flag 14: looking at red0 gives 338 with flag 14 alone but 329
    // with both, so the row for flag 13 must win. In room 11 item 3 on green0 works only while
    // slot 11 and flag 17 are both clear; either of them turns 382 into 381.
    checkAll({
        // Room 9: two locked doors.
        {9, {}, vbLook, blue4, 0, 288, {}},
        {9, {flag(16, 1)}, vbLook, blue4, 0, 283, {}},
        {9, {}, vbLook, red4, 0, 296, {}},
        {9, {flag(23, 1)}, vbLook, red4, 0, 297, {}},
        {9, {}, vbHit, blue4, 0, 290, {}},
        {9, {flag(16, 1)}, vbHit, blue4, 0, 292, {}},
        {9, {}, vbHit, red4, 0, 290, {}},
        {9, {flag(23, 1)}, vbHit, red4, 0, 292, {}},
        {9, {}, vbHit, clBlack, 0, 293, {}},
        {9, {}, vbUse, blue4, 5, 289, {flag(16, 1)}},
        {9, {flag(16, 1)}, vbUse, blue4, 5, 291, {}},
        {9, {}, vbUse, red4, 16, 289, {flag(23, 1)}},
        {9, {}, vbUse, red4, 5, 291, {}},
        {9, {}, vbUse, blue4, 16, 291, {}},
        // Room 10: the costume, the safe and the wardrobe.
        {10, {}, vbLook, red0, 0, 336, {}},
        {10, {flag(14, 1)}, vbLook, red0, 0, 338, {}},
        {10, {flag(13, 1), flag(14, 1)}, vbLook, red0, 0, 329, {}},
        {10, {}, vbLook, red3, 0, 320, {}},
        {10, {flag(15, 1)}, vbLook, red3, 0, 354, {}},
        {10, {}, vbLook, blue5, 0, 328, {slot(9)}, 9},
        {10, {slot(9)}, vbLook, blue5, 0, 329, {}},
        {10, {}, vbHit, red0, 0, 350, {}},
        {10, {flag(13, 1)}, vbHit, red0, 0, 333, {}},
        {10, {}, vbHit, clBlack, 0, 333, {}},
        {10, {}, vbAsk, red0, 0, 337, {flag(14, 1)}},
        {10, {flag(13, 1)}, vbAsk, red0, 0, 351, {}},
        {10, {}, vbAsk, rose, 0, 355, {}, 999},
        {10, {}, vbAsk, clBlack, 0, 351, {}},
        {10, {}, vbUse, red0, 10, 339, {flag(13, 1), slot(8)}, 8},
        {10, {flag(13, 1)}, vbUse, red0, 10, 352, {}},
        {10, {}, vbUse, rose, 6, 359, {}},
        {10, {}, vbUse, clBlack, 1, 352, {}},
        // Room 11: the remote, the drawer, the display and the computer.
        {11, {}, vbLook, red2, 0, 384, {slot(14)}, 14},
        {11, {slot(14)}, vbLook, red2, 0, 388, {}},
        {11, {}, vbLook, green3, 0, 375, {}},
        {11, {slot(11)}, vbLook, green3, 0, 383, {}},
        {11, {}, vbLook, blue2, 0, 372, {}},
        {11, {flag(17, 1)}, vbLook, blue2, 0, 481, {}},
        {11, {}, vbUse, green0, 3, 382, {flag(17, 1)}},
        {11, {slot(11)}, vbUse, green0, 3, 381, {}},
        {11, {flag(17, 1)}, vbUse, green0, 3, 381, {}},
        {11, {}, vbUse, green0, 14, 381, {}},
        // Room 32: key 3, once.
        {32, {}, vbLook, green4, 0, 644, {slot(15)}, 15},
        {32, {slot(15)}, vbLook, green4, 0, 0, {}},
    });
}

// Room 12 answers by flag 12, clear in the dark and set once lit: blue3 shows 444 in the dark, 474
// when lit and 475 when flag 19 is set too. Looking at red3 gives 445 only while flags 12 and 18
// are both clear. Item 2 frees the captive only with flag 2 set, which room 3 does; without it the
// page is 451 and nothing changes.
TEST(UpperFloorRules, TheBasementAndItsBackRoom) {
    // The flashlight cases run at black, off the mask and at white, because its row must win at
    // every point, even on the captive. It needs slot 8 filled and flag 12 clear: without slot 8
    // it gives 471, and when already lit 467. In room 24 items 11 and 13 give 541 only while slot
    // 12 is empty; afterwards they get 528 like item 17.
    checkAll({
        // Room 12 in the dark.
        {12, {}, vbLook, red3, 0, 445, {}},
        {12, {flag(18, 1)}, vbLook, red3, 0, 0, {}},
        {12, {flag(12, 1)}, vbLook, red3, 0, 0, {}},
        {12, {}, vbLook, red0, 0, 465, {}},
        {12, {}, vbLook, blue3, 0, 444, {}},
        {12, {}, vbLook, blue4, 0, 444, {}},
        {12, {}, vbLook, blue5, 0, 444, {}},
        {12, {}, vbLook, green3, 0, 444, {}},
        {12, {}, vbHit, clBlack, 0, 454, {}},
        {12, {}, vbHit, red3, 0, 454, {}},
        // The captive.
        {12, {flag(2, 1)}, vbUse, white, 2, 452, {flag(18, 1), slot(6)}, 6},
        {12, {}, vbUse, white, 2, 451, {}},
        {12, {flag(2, 1)}, vbUse, white, 6, 467, {}},
        // The flashlight works anywhere, with the batteries and only once.
        {12, {slot(8)}, vbUse, clBlack, 7, 470, {flag(12, 1)}},
        {12, {slot(8)}, vbUse, clInvalid, 7, 470, {flag(12, 1)}},
        {12, {slot(8)}, vbUse, white, 7, 470, {flag(12, 1)}},
        {12, {}, vbUse, clBlack, 7, 471, {}},
        {12, {slot(8), flag(12, 1)}, vbUse, clBlack, 7, 467, {}},
        // Lit, and the wall.
        {12, {flag(12, 1)}, vbLook, blue3, 0, 474, {}},
        {12, {flag(12, 1), flag(19, 1)}, vbLook, blue3, 0, 475, {}},
        {12, {flag(12, 1)}, vbLook, blue5, 0, 473, {}},
        {12, {flag(12, 1)}, vbHit, clBlack, 0, 476, {}},
        {12, {}, vbUse, blue3, 4, 478, {flag(19, 1)}, 20},
        {12, {flag(19, 1)}, vbUse, blue3, 4, 467, {}},
        {12, {}, vbUse, red3, 4, 467, {}},
        // Room 24: the box with the hollow.
        {24, {}, vbUse, red3, 17, 530, {slot(12)}, 12},
        {24, {}, vbUse, red3, 11, 541, {}},
        {24, {}, vbUse, red3, 13, 541, {}},
        {24, {slot(12)}, vbUse, red3, 17, 528, {}},
        {24, {slot(12)}, vbUse, red3, 13, 528, {}},
        {24, {}, vbUse, clBlack, 17, 528, {}},
    });
}

// The window-side effects: icon 2 shows at once, its hint changes, the close-up mark.
TEST(RoomRules, TheKnifeShowsAtOnceAndIsRenamedWhenSharpened) {
    // One world serves the whole test, because the second drop in room 3 needs the flag that the
    // first one set.
    TRuleWorld w;
    EXPECT_EQ(w.click(2, vbGet, green0), 56);
    // The icon must be shown before the page is entered, and the list is compared whole, so an
    // extra call fails too. Filling slot 2 adds no entry of its own.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"show inv2", "enter 56 phase 0"}));
    // Calls pile up in the world; without clearing, the next comparison would still hold the ones
    // from room 2.
    w.calls.clear();
    EXPECT_EQ(w.drop(3, 2, blue0), 104);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"hint inv2 ナイフ", "enter 104 phase 0"}));
    w.calls.clear();
    EXPECT_EQ(w.drop(3, 2, blue0), 105);
    // Flag 2 is already set, so the knife gets page 105 and its hint is not changed a second time.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"enter 105 phase 0"}));
}

// The mark outlives a click that chooses nothing and goes only when another page is chosen: 445
// sets it, black chooses nothing and leaves it at 1, and 465 puts it back to 0.
TEST(RoomRules, TheBasementMarksTheCaptivesCloseUp) {
    TRuleWorld w;
    EXPECT_EQ(w.click(12, vbLook, red3), 445);
    EXPECT_EQ(w.closeUpShown, 1);
    EXPECT_EQ(w.click(12, vbLook, clBlack), 0);
    EXPECT_EQ(w.closeUpShown, 1);
    EXPECT_EQ(w.click(12, vbLook, red0), 465);
    EXPECT_EQ(w.closeUpShown, 0);
}

// A player's way through a room, click after click: each step meets the state the
// steps before it left, so the rows that only a later visit reaches are tried too.
struct TStep {
    int verb;
    TColor at;
    // Read only when the verb is vbUse; other steps give 0.
    int item;
    int page;
};

// The world comes in by reference and is never reset here, so the caller decides what state the
// walk starts from. A wrong page does not stop the loop, so one wrong step may make later ones
// fail as well; read the first failure first.
void walk(int room, const std::vector<TStep>& steps, TRuleWorld& w) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TStep& s = steps[i];
        const int page = s.verb == vbUse ? w.drop(room, s.item, s.at) : w.click(room, s.verb, s.at);
        EXPECT_EQ(page, s.page) << "room " << room << ", step " << i;
    }
}

// Unlike the single cases, no state is set by hand: every flag a step relies on must have been set
// by an earlier step. This catches a row that shows the right page but forgets its effect.
TEST(RoomRules, WalksThroughTheRooms) {
    struct TWalk {
        int room;
        std::vector<TStep> steps;
    };
    // In room 8 the first get sets flag 6, so cyan then gives 249 and red4 263. That sets flag 7,
    // which turns blue0 to 264 and opens the look at red0, 253 the first time and 261 the second.
    // In room 24 the wrong item 11 comes first to show that it does not spoil the later use of
    // item 17.
    const TWalk walks[] = {
        {1,
         {{vbLook, red0, 0, 8}, {vbUse, red0, 1, 10}, {vbLook, red0, 0, 2}, {vbUse, red0, 1, 12}}},
        {4, {{vbLook, blue0, 0, 127}, {vbLook, blue0, 0, 128}, {vbLook, blue0, 0, 155}}},
        {4, {{vbLook, blue4, 0, 141}, {vbLook, blue4, 0, 122}}},
        {4, {{vbLook, blue3, 0, 156}, {vbUse, blue3, 14, 150}, {vbLook, blue3, 0, 154}}},
        {5,
         {{vbLook, blue0, 0, 164},
          {vbLook, blue0, 0, 178},
          {vbHit, blue0, 0, 176},
          {vbLook, blue0, 0, 401},
          {vbHit, blue0, 0, 0}}},
        {8,
         {{vbGet, red4, 0, 248},
          {vbGet, cyan, 0, 249},
          {vbGet, red4, 0, 263},
          {vbGet, blue0, 0, 264},
          {vbLook, red0, 0, 253},
          {vbLook, red0, 0, 261}}},
        {9,
         {{vbLook, blue4, 0, 288},
          {vbHit, blue4, 0, 290},
          {vbUse, blue4, 5, 289},
          {vbHit, blue4, 0, 292},
          {vbLook, blue4, 0, 283}}},
        {9, {{vbLook, red4, 0, 296}, {vbUse, red4, 16, 289}, {vbLook, red4, 0, 297}}},
        {10,
         {{vbLook, red0, 0, 336},
          {vbAsk, red0, 0, 337},
          {vbLook, red0, 0, 338},
          {vbUse, red0, 10, 339},
          {vbLook, red0, 0, 329},
          {vbHit, red0, 0, 333},
          {vbAsk, red0, 0, 351}}},
        {24, {{vbUse, red3, 11, 541}, {vbUse, red3, 17, 530}, {vbUse, red3, 17, 528}}},
        {32, {{vbLook, green4, 0, 644}, {vbLook, green4, 0, 0}}},
    };
    for (const TWalk& walkCase : walks) {
        // Rooms 4 and 9 have several walks, and each must begin with nothing set.
        TRuleWorld w;
        walk(walkCase.room, walkCase.steps, w);
    }
}

// The basement's plain answers for white and blue3 come before its hit rows, which
// take every other point.
TEST(RoomRules, PlainAnswersComeBeforeTheRowsThatTakeEveryPoint) {
    // Both states are tried because room 12 has a separate hit row for each, page 454 in the dark
    // and 476 when lit, and a plain answer must come before either.
    for (int lit : {0, 1}) {
        for (TColor at : {white, blue3}) {
            const auto plain = plainResponses(12);
            const auto entry =
                std::find_if(plain.begin(), plain.end(), [at](const TPlainResponse& p) {
                    // A default entry is skipped because it stands for all other points, so its
                    // colour must not be taken for a match.
                    return p.verb == vbHit && !p.otherPoints && p.colour == at;
                });
            // Must stop the test, since the entry is dereferenced below. The expected page is read
            // from it, so the story text can move to another page without a change here.
            ASSERT_NE(entry, plain.end());
            TRuleWorld w;
            w.flag(12) = lit;
            EXPECT_EQ(w.click(12, vbHit, at), entry->page);
        }
    }
}

}  // namespace
}  // namespace kiri
