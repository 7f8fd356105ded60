// Checks of the shipped story: the page graph is sound, every response the rooms
// give leads somewhere real, and the compiled tables hold the fixed rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scenario.h"
#include "platform/text_encoding.h"

namespace kiri {
namespace {

const TScenario story(PageData, Pagemes);

struct TResponse {
    int line;
    int room;
    std::string verb;
    std::string colours;
    int page;
    int toRoom;  // 0 when the response stays in its room
};

std::vector<TResponse> readResponses() {
    std::ifstream in(KIRIMIYA_SOURCE_DIR "/content/scenario/responses.tsv");
    std::vector<TResponse> out;
    std::string row;
    for (int line = 1; std::getline(in, row); ++line) {
        if (line == 1 || row.empty()) continue;
        std::istringstream fields(row);
        std::string room, verb, colours, page, toRoom;
        std::getline(fields, room, '\t');
        std::getline(fields, verb, '\t');
        std::getline(fields, colours, '\t');
        std::getline(fields, page, '\t');
        std::getline(fields, toRoom, '\t');
        out.push_back({line, std::stoi(room), verb, colours, std::stoi(page),
                       toRoom.empty() ? 0 : std::stoi(toRoom)});
    }
    return out;
}

bool showsSomething(int pageNo) {
    const TPageRecord& p = story.page(pageNo);
    return !story.message(p.messageNo).empty() || p.scene > 0 || p.portrait > 0;
}

// The pages a click on this page leads through, up to the first that hands control
// back (nextPage 0) or starts the ending; empty when the chain loops.
std::vector<int> chainFrom(int pageNo) {
    std::vector<int> chain;
    std::set<int> seen;
    for (int p = pageNo; p != 0; p = story.page(p).nextPage) {
        if (!seen.insert(p).second) return {};
        chain.push_back(p);
        if (p == 515) break;
    }
    return chain;
}

TEST(Story, EveryChainOfPagesEndsInFreePlayOrTheEnding) {
    for (int p = 1; p < kPageCount; ++p) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(chainFrom(p).empty()) << "page " << p << " loops without free play";
    }
}

TEST(Story, ResponsesLeadToPagesThatShowSomethingAndReachTheirRoom) {
    const auto responses = readResponses();
    ASSERT_GT(responses.size(), 200u);
    for (const TResponse& r : responses) {
        SCOPED_TRACE(testing::Message() << "responses.tsv:" << r.line);
        ASSERT_GT(r.page, 0);
        ASSERT_LT(r.page, kPageCount);
        EXPECT_TRUE(showsSomething(r.page));
        if (r.toRoom == 0) continue;
        bool arrived = false;
        for (int p : chainFrom(r.page)) {
            const TPageRecord& row = story.page(p);
            if (row.room == r.toRoom && row.scene > 0) arrived = true;
        }
        EXPECT_TRUE(arrived) << "page " << r.page << " never shows room " << r.toRoom;
    }
}

// Pages the engine itself names, with the role it gives them.
TEST(Story, FixedPagesKeepTheirRole) {
    struct Row {
        std::array<int, 10> fields;
        const char* text;  // nullptr: any text
    };
    const Row rows[] = {
        {{1, 1, 0, 0, 1, 0, 0, 0, 0, 1}, "廊下だ。"},
        {{16, 16, 0, 17, 25, 0, 0, 0, 0, 25}, nullptr},
        {{22, 22, 0, 23, 0, 23, 0, 0, 0, 0}, nullptr},
        {{75, 75, 3, 76, 2, 24, 0, 0, 303, 15}, nullptr},
        {{79, 79, 0, 80, 2, 16, 0, 10, 0, 0}, "カギを手に入れた。"},
        {{513, 513, 0, 515, 0, 0, 0, 0, 0, 0}, nullptr},
        {{515, 515, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const Row& r : rows) {
        const TPageRecord& p = story.page(r.fields[0]);
        SCOPED_TRACE(r.fields[0]);
        const std::array<int, 10> got{p.pageNo, p.messageNo, p.speaker, p.nextPage, p.room,
                                      p.portrait, p.music,   p.sound,   p.voice,    p.scene};
        EXPECT_EQ(got, r.fields);
        if (r.text) {
            EXPECT_EQ(cp932ToUtf8(story.message(p.messageNo)), r.text);
        }
    }
    EXPECT_EQ(story.page(0).messageNo, 0);
    EXPECT_EQ(story.page(382).nextPage, 481);
    // The puzzles' rewards tell their story, then lead back to their rooms.
    const auto contains = [](const std::vector<int>& chain, int page) {
        return std::find(chain.begin(), chain.end(), page) != chain.end();
    };
    EXPECT_TRUE(contains(chainFrom(491), 494) && contains(chainFrom(491), 387));
    EXPECT_TRUE(contains(chainFrom(628), 630) && contains(chainFrom(628), 615));
    EXPECT_TRUE(contains(chainFrom(669), 672));
    EXPECT_TRUE(contains(chainFrom(479), 515));
    for (int p : {620, 631, 346, 16}) EXPECT_TRUE(showsSomething(p)) << p;
    EXPECT_EQ(story.page(672).scene, 99);
    EXPECT_EQ(story.page(418).portrait, 19);
    EXPECT_EQ(story.page(355).portrait, 25);
    EXPECT_EQ(story.page(501).portrait, 24);
    EXPECT_EQ(story.page(503).portrait, 21);
    EXPECT_EQ(story.page(505).portrait, 19);
}

}  // namespace
}  // namespace kiri
