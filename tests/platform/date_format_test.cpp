/*
 * Checks date formatting against fixed times and exact strings: one test runs a full pattern over
 * hours on both sides of noon, the other tries single letters, minutes after an hour, and quoted
 * text.
 */
#include "platform/date_format.h"

#include <gtest/gtest.h>

namespace kiri {
namespace {

TEST(DateFormat, SaveSlotPattern) {
    constexpr const char* kPattern = "yyyy/mm/dd AM/PMhh:nn:ss";
    struct TCase {
        TDateTime when;
        const char* expected;
    };
    // AM/PM in the pattern puts the hour on the twelve-hour clock: 0 and 12 both print 12, and 13
    // prints 01.
    const TCase cases[] = {
        {{2005, 3, 14, 15, 7, 9}, "2005/03/14 PM03:07:09"},
        {{2005, 3, 14, 0, 30, 0}, "2005/03/14 AM12:30:00"},
        {{2005, 3, 14, 12, 30, 0}, "2005/03/14 PM12:30:00"},
        {{2005, 3, 14, 13, 5, 0}, "2005/03/14 PM01:05:00"},
        {{2005, 3, 14, 11, 59, 59}, "2005/03/14 AM11:59:59"},
        {{1999, 12, 31, 23, 0, 1}, "1999/12/31 PM11:00:01"},
    };
    for (const TCase& c : cases) EXPECT_EQ(formatDateTime(kPattern, c.when), c.expected);
}

TEST(DateFormat, OtherLetters) {
    const TDateTime t{2005, 3, 4, 9, 8, 7};
    EXPECT_EQ(formatDateTime("yy/m/d h:n:s", t), "05/3/4 9:8:7");
    EXPECT_EQ(formatDateTime("hh:mm", t), "09:08");  // m right after an hour is minutes
    // The marker follows the pattern's own case and length, giving pm and p.
    EXPECT_EQ(formatDateTime("am/pm h a/p", {2005, 3, 4, 21, 0, 0}), "pm 9 p");
    EXPECT_EQ(formatDateTime("'yyyy' yyyy\"年\"", t), "yyyy 2005年");
}

}  // namespace
}  // namespace kiri
