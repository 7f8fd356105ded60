// The evaluator behind every room, on small tables built here: which row wins, what
// a condition reads, the order of the effects and what a click that chooses nothing
// leaves behind.
#include <gtest/gtest.h>

#include "interaction/mask_palette.h"
#include "interaction/room_rules.h"
#include "interaction/rule_rooms.h"
#include "interaction/verbs.h"
#include "rule_world.h"

namespace kiri {
namespace {

using namespace rule;
using test::TRuleWorld;

// Runs the evaluator on a table made by the test, without the room lookup, and gives the page now
// shown or 0 when nothing was chosen. The world is used twice: its state is what the rows read and
// change, and the world itself receives the calls for the window. Tests read the results from w
// afterwards.
int run(TRuleWorld& w, std::span<const TRoomRule> rows, std::span<const TPlainResponse> plain,
        TColor probe, TVerbAfterUse afterUse = TVerbAfterUse::keep) {
    TRuleState s = w.state();
    const TRoomRules rules{99, afterUse, rows};
    return applyRoomRules(rules, plain, probe, s, w) ? w.currentPage() : 0;
}

// Table order decides, not how exact a row is. With the flag clear, red0 passes over row 10 and
// stops at 11, so row 12 can never be reached. With the flag set, 10 wins. The get row shows that
// a row for another verb is passed over even when its colour matches.
TEST(RuleEvaluator, TheFirstRowWhoseColoursAndConditionMatchWins) {
    constexpr TRoomRule rows[] = {
        {vbLook, {mask::red0}, {flagIs(flStudyDoorUnlocked, 1)}, 10, {}},
        {vbLook, {mask::red0, mask::red1}, {}, 11, {}},
        {vbLook, {mask::red0}, {}, 12, {}},
        {vbGet, {mask::red0}, {}, 13, {}},
    };
    TRuleWorld w;
    w.verb = vbLook;
    EXPECT_EQ(run(w, rows, {}, mask::red0), 11);
    EXPECT_EQ(run(w, rows, {}, mask::red1), 11);
    w.flag(flStudyDoorUnlocked) = 1;
    EXPECT_EQ(run(w, rows, {}, mask::red0), 10);
    EXPECT_EQ(run(w, rows, {}, mask::red2), 0);
    w.verb = vbGet;
    EXPECT_EQ(run(w, rows, {}, mask::red0), 13);
}

TEST(RuleEvaluator, AnyPointTakesBlackAndPointsOffTheMaskToo) {
    constexpr TRoomRule rows[] = {{vbUse, anyPoint, {}, 20, {}}};
    // Black is a point on the mask without an area of its own and clInvalid a point outside it; a
    // row for any point must not treat either as no click.
    for (TColor probe : {mask::red0, clBlack, clInvalid}) {
        TRuleWorld w;
        w.verb = vbUse;
        EXPECT_EQ(run(w, rows, {}, probe), 20) << std::hex << probe;
    }
}

struct TConditionCase {
    const char* what;
    TTest test;
    // A plain function pointer, so the lambdas in the table may not capture anything; all they may
    // touch is the world passed in.
    void (*given)(TRuleWorld&);
    bool holds;
};

// Near misses matter most here. Flag 4 and slot 4 share a number, so each is set while the other
// is tested. The bath flag holding 2 shows that a test compares the value and does not just ask
// whether it is set. A 5 in counter 1 must not satisfy a test of counter 2.
TEST(RuleEvaluator, ConditionsReadFlagsSlotsTheDroppedItemAndTheCounters) {
    const TConditionCase cases[] = {
        {"flag is, set", flagIs(flStereoLookedAt, 1),
         [](TRuleWorld& w) { w.flag(flStereoLookedAt) = 1; }, true},
        {"flag is, clear", flagIs(flStereoLookedAt, 1), [](TRuleWorld&) {}, false},
        {"flag is 1, holds 2", flagIs(flBathDoor, 1), [](TRuleWorld& w) { w.flag(flBathDoor) = 2; },
         false},
        {"flag is not 1, holds 2", flagIsNot(flBathDoor, 1),
         [](TRuleWorld& w) { w.flag(flBathDoor) = 2; }, true},
        {"flag is not 1, holds 1", flagIsNot(flBathDoor, 1),
         [](TRuleWorld& w) { w.flag(flBathDoor) = 1; }, false},
        {"flag 30", flagIs(TStoryFlag{30}, 1), [](TRuleWorld& w) { w.flag(30) = 1; }, true},
        {"flag is not a slot", flagIs(TStoryFlag{4}, 1), [](TRuleWorld& w) { w.slot(4) = 1; },
         false},
        {"slot held", slotIs(TItem{4}, 1), [](TRuleWorld& w) { w.slot(4) = 1; }, true},
        {"slot is not a flag", slotIs(TItem{4}, 1), [](TRuleWorld& w) { w.flag(4) = 1; }, false},
        {"slot not held", slotIsNot(itClothes, 0), [](TRuleWorld&) {}, false},
        {"slot 18 held", slotIsNot(itClothes, 0), [](TRuleWorld& w) { w.slot(itClothes) = 1; },
         true},
        {"dropped item", dropped(itRope), [](TRuleWorld& w) { w.draggedItem = itRope; }, true},
        {"other item", dropped(itRope), [](TRuleWorld& w) { w.draggedItem = itFlashlight; }, false},
        {"either, first", droppedEither(itKey1, itKey2),
         [](TRuleWorld& w) { w.draggedItem = itKey1; }, true},
        {"either, second", droppedEither(itKey1, itKey2),
         [](TRuleWorld& w) { w.draggedItem = itKey2; }, true},
        {"either, neither", droppedEither(itKey1, itKey2),
         [](TRuleWorld& w) { w.draggedItem = itCd; }, false},
        {"counter", counterIs(2, 5), [](TRuleWorld& w) { w.counters[2] = 5; }, true},
        {"other counter", counterIs(2, 5), [](TRuleWorld& w) { w.counters[1] = 5; }, false},
    };
    for (const TConditionCase& c : cases) {
        // The row takes any point and has a single test, so only that test decides between page 7
        // and nothing.
        const TRoomRule rows[] = {{vbLook, anyPoint, {c.test}, 7, {}}};
        TRuleWorld w;
        c.given(w);
        w.verb = vbLook;
        EXPECT_EQ(run(w, rows, {}, clBlack), c.holds ? 7 : 0) << c.what;
    }
}

// The slot and counter tests hold from the start, as both are 0. The first run fails on the flag
// alone, the second meets all four tests, and the third fails on the slot alone, so no single test
// can be skipped unnoticed.
TEST(RuleEvaluator, EveryTestOfAConditionMustHold) {
    constexpr TRoomRule rows[] = {
        {vbUse,
         anyPoint,
         {dropped(itKnife), flagIs(flKnifeSharpened, 1), slotIs(itRope, 0), counterIs(0, 0)},
         8,
         {}}};
    TRuleWorld w;
    w.draggedItem = itKnife;
    w.verb = vbUse;
    EXPECT_EQ(run(w, rows, {}, clBlack), 0);
    w.flag(flKnifeSharpened) = 1;
    EXPECT_EQ(run(w, rows, {}, clBlack), 8);
    w.slot(itRope) = 1;
    EXPECT_EQ(run(w, rows, {}, clBlack), 0);
}

// Order is checked through effects that overwrite each other, since a list of independent ones
// would look the same in any order.
TEST(RuleEvaluator, EffectsRunInOrderAndAllBeforeThePageIsEntered) {
    constexpr TRoomRule rows[] = {
        {vbGet,
         {mask::green0},
         {},
         56,
         {setHint(itKnife, "ナイフ"), showIcon(itKnife), giveItem(itKnife)}},
        {vbHit,
         {mask::green0},
         {},
         57,
         {setFlag(flBathDoor, bdSomeoneHeard), setFlag(flBathDoor, bdKnocked),
          setPendingItem(kSkipWipeAsk)}},
        {vbHit, {mask::blue0}, {}, 58, {countPress(1), resetCounters(), countPress(3)}},
        {vbHit, {mask::blue1}, {}, 59, {setCloseUpShown(1), setPendingItem(kSkipWipeRopeOrTatami)}},
    };
    TRuleWorld w;
    w.verb = vbGet;
    w.phase = 8;  // the rules set phase 0 themselves before the page entry
    EXPECT_EQ(run(w, rows, {}, mask::green0), 56);
    // The hint comes before the icon because the row lists them so. Page entry is last, as it may
    // already read what the effects changed.
    EXPECT_EQ(w.calls,
              (std::vector<std::string>{"hint inv2 ナイフ", "show inv2", "enter 56 phase 0"}));
    // atEntry is the state as it was when the page was entered, so it shows a slot filled too
    // late, which the final state would hide.
    EXPECT_EQ(w.atEntry.item(itKnife), 1) << "slot 2 is set before the page is entered";

    w.verb = vbHit;
    EXPECT_EQ(run(w, rows, {}, mask::green0), 57);
    // Both effects write the same flag, so the second value stands only if they ran in the listed
    // order.
    EXPECT_EQ(w.atEntry.flag(flBathDoor), bdKnocked);
    EXPECT_EQ(w.pendingItem, kSkipWipeAsk);

    w.counters = {4, 2, 5, 0};
    EXPECT_EQ(run(w, rows, {}, mask::blue0), 58);
    // From 4, 2, 5, 0 the first press makes counter 1 three, the reset clears all four, and the
    // last press makes counter 3 one. A reset run first would leave counter 1 at 1, and one run
    // last would leave only zeros.
    EXPECT_EQ(w.counters, (std::array<int, 4>{0, 0, 0, 1}));

    EXPECT_EQ(run(w, rows, {}, mask::blue1), 59);
    EXPECT_EQ(w.closeUpShown, 1);
    EXPECT_EQ(w.pendingItem, kSkipWipeRopeOrTatami);
}

// Three layers are tried in turn: plain colours, rows, then the verb's default. The default must
// wait until all rows have failed, or no row for that verb could ever be reached.
TEST(RuleEvaluator, PlainColoursComeFirstThenTheRowsThenTheVerbsDefault) {
    constexpr TRoomRule rows[] = {
        {vbHit, anyPoint, {flagIs(flBasementLit, 1)}, 476, {setFlag(flStudyDoorUnlocked, 1)}},
        {vbHit, {mask::red1}, {flagIs(flBasementLit, 0)}, 477, {}},
    };
    constexpr TPlainResponse plain[] = {
        {vbHit, false, mask::white, 449},
        {vbLook, false, mask::red1, 450},
        {vbHit, true, 0, 460},
        {vbLook, true, 0, 461},
    };
    TRuleWorld w;
    w.verb = vbHit;
    EXPECT_EQ(run(w, rows, plain, mask::white), 449);
    // The one call is the page entry itself.
    EXPECT_EQ(w.calls.size(), 1u) << "a plain response has no effects";
    // The plain answer for red1 belongs to vbLook and must not serve a hit. The first row needs
    // the basement lit, so the second one answers with 477.
    EXPECT_EQ(run(w, rows, plain, mask::red1), 477);
    EXPECT_EQ(run(w, rows, plain, clBlack), 460);
    EXPECT_EQ(run(w, rows, plain, clInvalid), 460);
    w.flag(flBasementLit) = 1;
    EXPECT_EQ(run(w, rows, plain, mask::white), 449);
    // Once lit, the row for any point matches first and its effect runs. White still gets its
    // plain page, because plain colours are tried before the rows.
    EXPECT_EQ(run(w, rows, plain, mask::red1), 476);
    EXPECT_EQ(w.flag(flStudyDoorUnlocked), 1);
    w.verb = vbLook;
    EXPECT_EQ(run(w, rows, plain, mask::red1), 450);
    // No row exists for vbLook and white has no plain answer under it, so the search ends at that
    // verb's default.
    EXPECT_EQ(run(w, rows, plain, mask::white), 461);
}

// Such a row blocks a click on purpose. With the door flag set, red0 skips 557 and meets the row
// with page 0; going on would wrongly give 559 from the next row or 600 from the default. Red1
// does not match the blocking row and gets 559.
TEST(RuleEvaluator, ARowWithoutAPageChoosesNothingAndStopsTheSearch) {
    constexpr TRoomRule rows[] = {
        {vbHit, {mask::red0}, {flagIs(flStoreroomDoorUnlocked, 0)}, 557, {}},
        {vbHit, {mask::red0}, {}, 0, {}},
        {vbHit, anyPoint, {}, 559, {}},
    };
    constexpr TPlainResponse plain[] = {{vbHit, true, 0, 600}};
    TRuleWorld w;
    w.flag(flStoreroomDoorUnlocked) = 1;
    w.verb = vbHit;
    w.currentPage() = 550;
    EXPECT_EQ(run(w, rows, plain, mask::red0), 0);
    // The current page must be put back, not left at the 0 of the row that matched.
    EXPECT_EQ(w.currentPage(), 550);
    EXPECT_EQ(run(w, rows, plain, mask::red1), 559);
}

TEST(RuleEvaluator, NothingChosenPutsThePageBackAndDoesNothingElse) {
    constexpr TRoomRule rows[] = {{vbLook, {mask::red0}, {}, 8, {setFlag(flStudyDoorUnlocked, 1)}}};
    // The default is for vbGet, which the loop leaves out, so it must not answer any of the verbs
    // tried, including the numbers 6 and -1.
    constexpr TPlainResponse plain[] = {{vbGet, true, 0, 39}};
    for (int verb : {vbNone, vbLook, vbHit, 6, -1}) {
        TRuleWorld w;
        w.currentPage() = 241;
        w.savedPage = 17;
        w.verb = verb;
        w.phase = 0;
        // Taken after the setup and before the run, so any value of the game state that changes
        // shows up in the comparison.
        const TGameState before = w.gameState;
        EXPECT_EQ(run(w, rows, plain, mask::red1), 0) << verb;
        EXPECT_EQ(w.gameState.values, before.values) << verb;
        EXPECT_EQ(w.savedPage, 241) << "the routine remembers the page it started on";
        EXPECT_TRUE(w.calls.empty()) << verb;
        EXPECT_EQ(w.verb, verb);
    }
}

// The page saved is the one shown before the click, 1, and not the newly chosen 8; saving has to
// happen before the page changes.
TEST(RuleEvaluator, AChosenPageRemembersThePageItLeft) {
    constexpr TRoomRule rows[] = {{vbLook, {mask::red0}, {}, 8, {}}};
    TRuleWorld w;
    w.currentPage() = 1;
    w.verb = vbLook;
    EXPECT_EQ(run(w, rows, {}, mask::red0), 8);
    EXPECT_EQ(w.savedPage, 1);
}

struct TAfterUseCase {
    TVerbAfterUse rule;
    int verb;
    TColor probe;  // red0 chooses a page, anything else nothing
    int verbAfter;
};

// The rules differ only for a use. After a use that chose nothing, clear keeps vbUse so the item
// can be tried elsewhere, while clearEvenIfNothing drops the verb. A look keeps its verb under
// either rule, whether or not a page came up.
TEST(RuleEvaluator, TheVerbAfterAnItemUseFollowsTheRoomsRule) {
    using enum TVerbAfterUse;
    constexpr TRoomRule rows[] = {
        {vbUse, {mask::red0}, {}, 30, {}},
        {vbLook, {mask::red0}, {}, 31, {}},
    };
    const TAfterUseCase cases[] = {
        {keep, vbUse, mask::red0, vbUse},
        {keep, vbUse, clBlack, vbUse},
        {clear, vbUse, mask::red0, vbNone},
        {clear, vbUse, clBlack, vbUse},
        {clearEvenIfNothing, vbUse, mask::red0, vbNone},
        {clearEvenIfNothing, vbUse, clBlack, vbNone},
        {clear, vbLook, mask::red0, vbLook},
        {clearEvenIfNothing, vbLook, clBlack, vbLook},
    };
    for (const TAfterUseCase& c : cases) {
        TRuleWorld w;
        w.verb = c.verb;
        run(w, rows, {}, c.probe, c.rule);
        EXPECT_EQ(w.verb, c.verbAfter)
            << static_cast<int>(c.rule) << " verb " << c.verb << " at " << std::hex << c.probe;
    }
}

TEST(RuleEvaluator, RoomsWithoutARoutineIgnoreClicksAndDrops) {
    // The range goes below 0 and well past the known rooms, so the lookup must cope with numbers
    // that belong to no room.
    for (int room = -1; room <= 60; ++room) {
        TRuleWorld w;
        w.currentPage() = 16;
        w.savedPage = 5;
        w.verb = vbUse;
        w.draggedItem = 1;
        const bool chosen = w.act(room, clBlack) != 0;
        // Checked for every number before the loop skips rooms with rules, so the room table and
        // the list of rule rooms cannot drift apart.
        EXPECT_EQ(findRoomRules(room) != nullptr, hasRuleRoutine(room)) << room;
        if (hasRuleRoutine(room)) continue;
        EXPECT_FALSE(chosen) << room;
        // Still 5 and not 16: a room with a routine saves its current page even when nothing is
        // chosen, so this shows that no routine ran.
        EXPECT_EQ(w.savedPage, 5) << room;
        EXPECT_EQ(w.currentPage(), 16) << room;
        EXPECT_EQ(w.verb, vbUse) << room;
    }
}

}  // namespace
}  // namespace kiri
