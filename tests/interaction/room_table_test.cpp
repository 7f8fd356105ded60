// The room table as a whole: which rooms clear the verb after an item use, and the
// agreement between the conditional rows, the compiled plain responses and the
// story's pages.
#include <gtest/gtest.h>

#include <set>

#include "engine/scenario.h"
#include "interaction/mask_palette.h"
#include "interaction/room_rules.h"
#include "interaction/rule_rooms.h"
#include "interaction/verbs.h"
#include "rule_world.h"

namespace kiri {
namespace {

using test::TRuleWorld;

// Item 18 has no use anywhere, so it always meets the room's answer to a useless item.
constexpr int kUselessItem = 18;

TEST(RoomTable, SomeRoomsClearTheVerbAfterEveryItemUse) {
    const std::set<int> clearing = {1, 3, 4, 6, 7, 9, 10, 11, 12, 24, 33};
    for (int room : kRuleRooms) {
        TRuleWorld w;
        const int page = w.drop(room, kUselessItem, clBlack);
        EXPECT_EQ(w.verb, clearing.contains(room) ? vbNone : vbUse) << "room " << room;
        // Every room answers a useless item, except the bath, which clears the verb all the same.
        EXPECT_EQ(page != 0, room != 6) << "room " << room;
    }
}

TEST(RoomTable, WhereTheVerbStaysTheNextClickUsesTheSameItemAgain) {
    TRuleWorld w;
    w.flag(13) = 1;
    EXPECT_EQ(w.drop(2, 1, clBlack), 70);
    EXPECT_EQ(w.verb, vbUse);
    EXPECT_EQ(w.act(2, mask::mauve), 77);
    EXPECT_EQ(w.slot(16), 1);
}

TEST(RoomTable, OtherVerbsStayAfterAClick) {
    TRuleWorld w;
    w.click(1, vbLook, mask::red0);
    EXPECT_EQ(w.verb, vbLook);
    w.click(6, vbAsk, clBlack);
    EXPECT_EQ(w.verb, vbAsk);
}

TEST(RoomTable, RoomsWithOnlyPlainResponsesAnswerEveryVerbSomewhere) {
    for (int room : {22, 30, 37}) {
        ASSERT_NE(findRoomRules(room), nullptr);
        EXPECT_TRUE(findRoomRules(room)->rows.empty());
        for (int verb = vbLook; verb <= vbUse; ++verb) {
            bool answered = false;
            for (const TPlainResponse& p : plainResponses(room)) answered |= p.verb == verb;
            EXPECT_TRUE(answered) << "room " << room << " verb " << verb;
        }
    }
}

// A plain response for a colour that a row of the same verb also names would hide
// that row for good, and a default beside rows would be read as "any point" where
// the content meant "any other point".
TEST(RoomTable, PlainResponsesNeverHideAConditionalRow) {
    for (int room : kRuleRooms) {
        const TRoomRules* rules = findRoomRules(room);
        ASSERT_NE(rules, nullptr);
        for (const TRoomRule& row : rules->rows) {
            for (const TPlainResponse& p : plainResponses(room)) {
                if (p.verb != row.verb) continue;
                EXPECT_FALSE(p.otherPoints)
                    << "room " << room << " verb " << row.verb << " has rows and a default";
                for (TColor c : row.colours.colours())
                    EXPECT_NE(p.colour, c) << "room " << room << " verb " << row.verb << " colour "
                                           << findMaskColour(c)->name;
            }
        }
    }
}

TEST(RoomTable, EveryPageARowChoosesIsAPageOfTheStory) {
    const TScenario story(PageData, Pagemes);
    for (int room : kRuleRooms) {
        for (const TRoomRule& row : findRoomRules(room)->rows) {
            if (row.page == 0) continue;
            const TPageRecord& p = story.page(row.page);
            EXPECT_TRUE(!story.message(p.messageNo).empty() || p.scene > 0 || p.portrait > 0)
                << "room " << room << ": page " << row.page << " shows nothing";
        }
    }
}

}  // namespace
}  // namespace kiri
