// The safe in the bedroom: right button four times, left twice, right five times,
// then the big button. Presses are written as letters: R the right button (blue4),
// L the left one (blue3), B the big one (yellow), x anywhere else on the safe.
#include <gtest/gtest.h>

#include <string>

#include "interaction/mask_palette.h"
#include "interaction/verbs.h"
#include "rule_world.h"

namespace kiri {
namespace {

using test::TRuleWorld;

constexpr int kSafe = 21;

// Presses every letter and checks the page each press shows; the last page entered.
int press(TRuleWorld& w, const std::string& presses) {
    int page = 0;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const char p = presses[i];
        const TColor at = p == 'R'   ? mask::blue4
                          : p == 'L' ? mask::blue3
                          : p == 'B' ? mask::yellow
                                     : clBlack;
        page = w.click(kSafe, vbHit, at);
        // Only the big button's page depends on the sequence.
        const int expected = p == 'R' ? 311 : p == 'L' ? 312 : p == 'x' ? 310 : page;
        EXPECT_EQ(page, expected) << "press " << i;
    }
    return page;
}

TEST(BedroomSafe, TheRightSequenceOpensItAndGivesThePliers) {
    for (const std::string presses : {"RRRRLLRRRRRB", "xRRRRxLLxRRRRRxB", "RRxRRLLRRRRRB"}) {
        TRuleWorld w;
        EXPECT_EQ(press(w, presses), 313) << presses;
        EXPECT_EQ(w.flag(15), 1);
        EXPECT_EQ(w.slot(10), 1);
        EXPECT_EQ(w.pendingItem, 10);
        EXPECT_EQ(w.counters, (std::array<int, 4>{4, 2, 5, 0})) << "a success resets nothing";
    }
}

TEST(BedroomSafe, APressOutOfTurnAtAnyStageFailsAndStartsAgain) {
    const char* const wrong[] = {
        "B",              // the big button first
        "RRRB",           // too early
        "RRRLLRRRRRB",    // three rights first
        "RRRRRLLRRRRRB",  // five rights first
        "LRRRRLLRRRRRB",  // a left before the rights
        "RRRRLRRRRRB",    // one left
        "RRRRLLLRRRRRB",  // three lefts
        "RRRRLLRRRRB",    // four rights at the end
        "RRRRLLRRRRRRB",  // six rights at the end
        "RRRRLLRRLRRRB",  // a left in the second run
    };
    for (const char* presses : wrong) {
        TRuleWorld w;
        EXPECT_EQ(press(w, presses), 319) << presses;
        EXPECT_EQ(w.counters, (std::array<int, 4>{})) << presses;
        EXPECT_EQ(w.flag(15), 0) << presses;
        EXPECT_EQ(w.slot(10), 0) << presses;
        EXPECT_EQ(w.pendingItem, 0) << presses;
        // The failure cleared the slate: the right sequence now works.
        EXPECT_EQ(press(w, "RRRRLLRRRRRB"), 313) << presses;
    }
}

TEST(BedroomSafe, ASpoiledTryStaysSpoiledUntilTheBigButton) {
    TRuleWorld w;
    press(w, "RRRRR");
    // Leaving the safe and coming back keeps the counts: they are not the room's.
    EXPECT_EQ(w.click(10, vbLook, mask::red3), 320);
    EXPECT_EQ(press(w, "LLRRRRRB"), 319);
}

TEST(BedroomSafe, OnlyHitsPressTheButtons) {
    TRuleWorld w;
    for (int verb : {vbLook, vbGet, vbAsk}) w.click(kSafe, verb, mask::blue4);
    w.drop(kSafe, 2, mask::blue4);
    EXPECT_EQ(w.counters, (std::array<int, 4>{}));
}

}  // namespace
}  // namespace kiri
