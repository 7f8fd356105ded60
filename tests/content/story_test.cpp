// Checks of the shipped story: the page graph is sound, every response the rooms
// give leads somewhere real, and the compiled tables hold the fixed rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scenario.h"
#include "interaction/room_rules.h"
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
        const std::array<int, 10> got{p.pageNo,   p.messageNo, p.speaker, p.nextPage, p.room,
                                      p.portrait, p.music,     p.sound,   p.voice,    p.scene};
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

// The code points of a UTF-8 string.
std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) |
                (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

enum class TCharKind {
    open,
    close,
    punct,
    longVowel,
    hiragana,
    katakana,
    kanji,
    alnum,
    space,
    other
};

TCharKind kindOf(char32_t c) {
    if (std::u32string_view(U"「『（").find(c) != std::u32string_view::npos) return TCharKind::open;
    if (std::u32string_view(U"」』）").find(c) != std::u32string_view::npos)
        return TCharKind::close;
    if (std::u32string_view(U"、。！？…・：").find(c) != std::u32string_view::npos)
        return TCharKind::punct;
    if (c == U'ー') return TCharKind::longVowel;
    if (c >= 0x3041 && c <= 0x309F) return TCharKind::hiragana;
    if (c >= 0x30A0 && c <= 0x30FF) return TCharKind::katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || c == U'々') return TCharKind::kanji;
    if ((c >= 0xFF10 && c <= 0xFF5A) || (c < 0x80 && std::isalnum(static_cast<int>(c))))
        return TCharKind::alnum;
    if (c == U'　' || c == U' ') return TCharKind::space;
    return TCharKind::other;
}

// Whether a line may end with `last` and the next begin with `first`. Japanese has no
// spaces, so only breaks that surely fall between words pass: after punctuation or a
// closing bracket, before an opening bracket or a space, and where the script changes
// the way a new word starts (kana to kanji or katakana, katakana to hiragana or kanji,
// kanji to katakana). Kanji to kana is most often a word and its ending (見|る), and a
// change inside one script cannot be told from a word, so both fail, as does a line
// that begins with punctuation or a long-vowel mark, or a prefix お or ご cut from its
// kanji.
bool breaksBetweenWords(char32_t last, char32_t first) {
    TCharKind before = kindOf(last);
    const TCharKind after = kindOf(first);
    if (after == TCharKind::close || after == TCharKind::punct || after == TCharKind::longVowel)
        return false;
    if (before == TCharKind::open) return false;
    if (before == TCharKind::punct || before == TCharKind::close || before == TCharKind::space)
        return true;
    if (after == TCharKind::open || after == TCharKind::space) return true;
    if (before == TCharKind::longVowel) before = TCharKind::katakana;
    switch (before) {
        case TCharKind::hiragana:
            if ((last == U'お' || last == U'ご') && after == TCharKind::kanji) return false;
            return after == TCharKind::kanji || after == TCharKind::katakana ||
                   after == TCharKind::alnum;
        case TCharKind::katakana:
        case TCharKind::alnum:
            return after == TCharKind::hiragana || after == TCharKind::kanji;
        case TCharKind::kanji:
            return after == TCharKind::katakana || after == TCharKind::alnum;
        default:
            return false;
    }
}

// The message strip starts a second line after 52 bytes without looking at the text,
// so a text that runs past one line is written to break where a reader pauses.
TEST(Story, TwoLineTextsBreakBetweenWords) {
    constexpr std::size_t lineBytes = 52;
    for (int p = 1; p < kPageCount; ++p) {
        const std::string_view text = story.message(story.page(p).messageNo);
        if (text.size() <= lineBytes) continue;
        const std::u32string first = codePoints(cp932ToUtf8(text.substr(0, lineBytes)));
        const std::u32string second = codePoints(cp932ToUtf8(text.substr(lineBytes)));
        EXPECT_TRUE(breaksBetweenWords(first.back(), second.front()))
            << "page " << p << " breaks inside a word: " << cp932ToUtf8(text.substr(0, lineBytes))
            << " / " << cp932ToUtf8(text.substr(lineBytes));
    }
}

TEST(Story, TheWordBreakRuleTellsWordsFromTheirInsides) {
    const struct {
        const char* pair;  // the last character of a line and the first of the next
        bool between;
    } cases[] = {
        {"、布", true},  {"」と", true},  {"で『", true},  {"をカ", true},  {"ギを", true},
        {"は霧", true},  {"老人", false}, {"とま", false}, {"出て", false}, {"っか", false},
        {"お嬢", false}, {"て。", false}, {"……", false},   {"みー", false}, {"「あ", false},
    };
    for (const auto& c : cases) {
        const std::u32string pair = codePoints(c.pair);
        EXPECT_EQ(breaksBetweenWords(pair[0], pair[1]), c.between) << c.pair;
    }
}

// Words the story repeats are written one way throughout, and a full stop never
// stands before a closing bracket.
TEST(Story, OneSpellingForEachWord) {
    const struct {
        const char* avoid;
        const char* use;
    } spellings[] = {
        {"内緒", "ないしょ"}, {"真ん中", "まん中"}, {"鍵", "カギ"}, {"。」", "」"}, {"。』", "』"},
    };
    for (int p = 1; p < kPageCount; ++p) {
        const std::string text = cp932ToUtf8(story.message(story.page(p).messageNo));
        for (const auto& s : spellings)
            EXPECT_EQ(text.find(s.avoid), std::string::npos)
                << "page " << p << " writes " << s.avoid << " for " << s.use << ": " << text;
    }
}

// Where a room has nothing particular to say to get, hit or ask, it answers with a
// line of its own: none of those lines is shared by more than two rooms.
TEST(Story, RoomsAnswerGetHitAndAskInTheirOwnWords) {
    const int rooms[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 22, 24, 30, 31, 32, 33, 37};
    std::map<std::string, std::set<int>> roomsOfLine;
    for (int room : rooms) {
        const TRoomRules* rules = findRoomRules(room);
        ASSERT_NE(rules, nullptr) << room;
        // Early in the story and late in it: some rooms answer by the story flags.
        for (std::int32_t value : {0, 1}) {
            TGameState values{};
            for (int k = 1; k <= kFlagCount; ++k) values.flag(k) = value;
            for (int i = 1; i <= kItemCount; ++i) values.item(i) = value;
            int phase = 0, verb = 0, savedPage = 0, pendingItem = 0, closeUpShown = 0;
            std::array<int, 4> counters{};
            for (int v : {2, 3, 4}) {
                verb = v;
                const TRuleState state{values,      phase,    verb,         savedPage,
                                       pendingItem, counters, closeUpShown, 0};
                const TRuleChoice choice =
                    chooseRule(rules->rows, plainResponses(room), clBlack, state);
                if (choice.page == 0) continue;
                roomsOfLine[cp932ToUtf8(story.message(story.page(choice.page).messageNo))].insert(
                    room);
            }
        }
    }
    for (const auto& [line, where] : roomsOfLine)
        EXPECT_LE(where.size(), 2u) << line << " answers in " << where.size() << " rooms";
}

}  // namespace
}  // namespace kiri
