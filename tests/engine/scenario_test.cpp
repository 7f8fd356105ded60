/*
 * Checks lookups in the page and message tables and the two room functions. A TScenario built over
 * two arrays returns rows by number and throws EPlatformError for a number outside them, while
 * hubPage and roomName are compared with a table of rooms and flags.
 */
#include "engine/scenario.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/rooms.h"
#include "platform/errors.h"

namespace kiri {
namespace {

TEST(Scenario, LooksUpRowsAndRefusesNumbersOutsideTheTable) {
    std::array<TPageRecord, 3> pages{};
    pages[2] = {2, 2, 1, 0, 1, 0, 0, 0, 0, 1};
    std::array<TMessageRecord, 3> messages{};
    messages[2].index = 2;
    messages[2].text.length = 2;
    messages[2].text.bytes[0] = 0x82;
    messages[2].text.bytes[1] = 0xa0;
    const TScenario s(pages, messages);

    EXPECT_EQ(&s.page(2), &pages[2]);  // a plain read of the table, no copy
    EXPECT_EQ(s.message(2), "\x82\xa0");
    EXPECT_EQ(s.message(1), "");
    // -1 lies below the table and 3 is the first number past its three rows, so both edges are
    // covered.
    for (int bad : {-1, 3, 1000}) {
        EXPECT_THROW(s.page(bad), EPlatformError);
        EXPECT_THROW(s.message(bad), EPlatformError);
    }
}

TEST(Rooms, HubPagesAndNames) {
    struct Case {
        int room;
        bool holdsKnife, captiveFreed;
        int hub;
        std::string_view name;
    };
    // Rooms 2 and 12 appear once per flag: room 2 gives hub 41 with captiveFreed and 68 with
    // holdsKnife, under the same name. Rooms 25, 0 and 15 give 0 and an empty name.
    const Case cases[] = {
        {1, false, false, 1, "廊下１Ｆ"},
        {2, false, true, 41, "書斎"},
        {2, true, false, 68, "書斎"},
        {12, true, false, 441, "地下室"},
        {12, false, true, 442, "地下室"},
        {6, false, false, 161, "フロ"},
        {38, false, false, 121, "広い部屋"},
        {33, false, false, 550, "廊下１Ｆ"},
        {40, false, false, 641, "客間"},
        {39, false, false, 601, "物置"},
        {25, true, true, 0, ""},
        {0, false, false, 0, ""},
        {15, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(hubPage(c.room, c.holdsKnife, c.captiveFreed), c.hub);
        EXPECT_EQ(roomName(c.room), c.name);
    }
}

}  // namespace
}  // namespace kiri
