// The response compiler's reading of content/scenario/responses.tsv: what it takes
// and every mistake it stops the build for.
#include "rules/response_table.h"

#include <gtest/gtest.h>

#include <string>

namespace kiri {
namespace {

const std::string kHeader = "room\tverb\tcolours\tpage\ttoRoom\n";

// The text opens with a byte order mark, mixes CRLF and LF line ends and has an empty line, and
// none of these may become a problem or an entry. Five rows give six entries because red1+cyan is
// split into one entry per colour.
TEST(ResponseTable, ReadsColourGroupsAndDefaults) {
    const TResponseTable t = readResponseTable(
        "\xEF\xBB\xBF"
        "room\tverb\tcolours\tpage\ttoRoom\r\n"
        "1\tlook\tred1+cyan\t3\t3\r\n"
        "\r\n"
        "1\tget\t*\t39\t\r\n"
        "4\thit\tslate\t159\t\n"
        "4\thit\t*other\t160\t\n"
        "4\tlook\tslate\t126\t\n",
        "responses.tsv");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(t.problems.empty()) << t.problems.front();
    ASSERT_EQ(t.entries.size(), 6u);
    const TResponseEntry& cyan = t.entries[1];
    EXPECT_EQ(cyan.line, 2);
    EXPECT_EQ(cyan.room, 1);
    EXPECT_EQ(cyan.verb, 1);
    EXPECT_EQ(cyan.colour, "cyan");
    EXPECT_EQ(cyan.page, 3);
    const TResponseEntry& get = t.entries[2];
    EXPECT_EQ(get.line, 4);
    EXPECT_EQ(get.verb, 2);
    EXPECT_TRUE(get.colour.empty());
    EXPECT_EQ(get.page, 39);
    // This is the *other row. It is stored with an empty colour just like the * of entry 2, so the
    // colour field alone does not tell them apart.
    EXPECT_TRUE(t.entries[4].colour.empty());
    EXPECT_EQ(t.entries[4].verb, 3);
}

struct TProblemCase {
    std::string rows;  // after the header, which is line 1
    // The start of the expected message, so its tail may change without breaking the case.
    std::string problem;
};

// Each case holds one mistake and must give one problem, so a bad row may not set off follow-up
// messages. In the cyan+red1 case only red1 repeats, so cyan is not reported. A * clashes with a
// named colour in either order, and the later line is blamed.
TEST(ResponseTable, StopsAtEveryMistakeWithItsLine) {
    const TProblemCase cases[] = {
        {"1\tlook\tred1\t3\n", "r.tsv:2: expected 5 columns"},
        {"1\tlook\tred1\t3\t\t\n", "r.tsv:2: expected 5 columns"},
        {"13\tlook\tred1\t3\t\n", "r.tsv:2: room '13' is not a room with rules"},
        {"one\tlook\tred1\t3\t\n", "r.tsv:2: room 'one'"},
        {"1\tpush\tred1\t3\t\n", "r.tsv:2: verb 'push'"},
        {"1\tLook\tred1\t3\t\n", "r.tsv:2: verb 'Look'"},
        {"1\tlook\tred8\t3\t\n", "r.tsv:2: 'red8' is not a mask colour name"},
        {"1\tlook\tred1+\t3\t\n", "r.tsv:2: '' is not a mask colour name"},
        {"1\tlook\tred1 + cyan\t3\t\n", "r.tsv:2: 'red1 ' is not a mask colour name"},
        {"1\tlook\tblack\t3\t\n", "r.tsv:2: 'black'"},
        {"1\tlook\tred1\t0\t\n", "r.tsv:2: page '0' is not a page from 1 to 680"},
        {"1\tlook\tred1\t681\t\n", "r.tsv:2: page '681'"},
        {"1\tlook\tred1\t3a\t\n", "r.tsv:2: page '3a'"},
        {"1\tlook\tred1\t\t\n", "r.tsv:2: page ''"},
        {"1\tlook\tred1\t3\t99\n", "r.tsv:2: toRoom '99'"},
        {"1\tlook\tred1\t3\t\n1\tlook\tcyan+red1\t4\t\n",
         "r.tsv:3: red1 of room 1 look is already given on line 2"},
        {"1\tget\t*\t39\t\n1\tget\t*other\t40\t\n",
         "r.tsv:3: room 1 get already has its default page on line 2"},
        {"1\tget\t*\t39\t\n1\tget\tred0\t40\t\n", "r.tsv:3: '*' gives room 1 get one page"},
        {"1\tget\tred0\t40\t\n1\tget\t*\t39\t\n", "r.tsv:3: '*' gives room 1 get one page"},
        {"1\thit\t*other\t40\t\n", "r.tsv:2: '*other' of room 1 hit has no colours"},
    };
    for (const TProblemCase& c : cases) {
        const TResponseTable t = readResponseTable(kHeader + c.rows, "r.tsv");
        // The count has to be right before problems[0] is read. A failure here leaves the whole
        // test, so later cases do not run.
        ASSERT_EQ(t.problems.size(), 1u) << c.rows;
        EXPECT_TRUE(t.problems[0].starts_with(c.problem)) << t.problems[0];
    }
}

// A repeat means the same room, verb and colour together; changing the room or the verb alone
// makes the row a new one.
TEST(ResponseTable, TheSameColourMayAnswerAnotherVerbOrRoom) {
    const TResponseTable t = readResponseTable(
        kHeader + "6\tget\tmagenta\t424\t\n6\thit\tmagenta\t424\t\n7\tget\tmagenta\t5\t\n",
        "r.tsv");
    EXPECT_TRUE(t.problems.empty());
    EXPECT_EQ(t.entries.size(), 3u);
}

TEST(ResponseTable, AWrongHeaderAndEveryBadLineAreAllReported) {
    const TResponseTable t = readResponseTable(
        "room\tverb\tcolour\tpage\ttoRoom\n1\tlook\tred9\t3\t\n"
        "1\tlook\tred1\t3\t\n2\tjump\tred1\t3\t\n",
        "r.tsv");
    ASSERT_EQ(t.problems.size(), 3u);
    EXPECT_TRUE(t.problems[0].starts_with("r.tsv:1: the header"));
    EXPECT_TRUE(t.problems[1].starts_with("r.tsv:2:"));
    EXPECT_TRUE(t.problems[2].starts_with("r.tsv:4:"));
}

TEST(ResponseTable, AnEmptyFileHasNoHeader) {
    EXPECT_EQ(readResponseTable("", "r.tsv").problems.size(), 1u);
}

}  // namespace
}  // namespace kiri
