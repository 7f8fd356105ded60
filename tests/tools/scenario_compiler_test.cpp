#include "scenario/scenario_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kiri {
namespace {

// The compiler demands exactly this first line, so a new or moved column has to be changed here,
// in row() and in the expected messages together.
const std::string kHeader =
    "pageNo\tspeaker\tnextPage\troom\tportrait\tmusic\tsound\tvoice\tscene\ttext\n";

// A page row: the nine numbers of the source columns, then the text.
std::string row(std::vector<int> numbers, const std::string& text) {
    // A tab follows every number, the last one too, so nine numbers put the text in the tenth
    // column. An empty text still leaves that column present, which is why a row may end in a tab.
    std::string out;
    for (int n : numbers) out += std::to_string(n) + "\t";
    return out + text + "\n";
}

// Counts pieces, not bytes: 52 copies of a kanji are 156 bytes in UTF-8 but 104 in CP932.
std::string repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Takes the stored length rather than stopping at a zero byte, so stray zeros inside a text would
// show up in a comparison. The storage behind the text is checked separately.
std::string bytesOf(const TMessageRecord& m) {
    return std::string(reinterpret_cast<const char*>(m.text.bytes.data()), m.text.length);
}

// Comparing printed lines covers file, line number and wording at once, and a failed test shows
// readable messages.
std::vector<std::string> formatted(const std::vector<TDiagnostic>& problems) {
    std::vector<std::string> out;
    for (const TDiagnostic& d : problems) out.push_back(formatDiagnostic(d));
    return out;
}

// Two parts of a small story, the hall saved with CR LF line ends and a byte
// order mark, as some editors write it.
std::vector<TPageSource> smallStory() {
    std::string hall = kHeader + row({1, 0, 0, 1, 0, 0, 0, 0, 1}, "廊下だ。") + "\n" +
                       row({16, 0, 17, 25, 0, 0, 0, 0, 25}, "TVの音がする ");
    // Inserting the carriage return pushes the line feed to at + 1, so the search goes on from at
    // + 2. Starting any earlier would find the same line feed again and never end.
    for (std::size_t at = hall.find('\n'); at != std::string::npos; at = hall.find('\n', at + 2)) {
        hall.insert(at, "\r");
    }
    // The byte order mark is on the hall alone, so both forms of file are read in one run. Every
    // nonzero nextPage in the story leads to a page defined in one of the two sources: 16 to 17,
    // 17 to 79, 75 to 76 and 79 to 1. A link to an undefined page would be a problem of its own.
    return {
        {"content/hall.tsv", "\xEF\xBB\xBF" + hall},
        {"content/study.tsv", kHeader + row({17, 0, 79, 0, 23, 0, 0, 0, 0}, "") +
                                  row({75, 3, 76, 2, 24, 99, 2, 303, 15}, repeat("霧", 52)) +
                                  row({76, 5, 0, 2, 0, 0, 0, 224, 99}, "ＴＶ") +
                                  row({79, 0, 1, 2, 16, 0, 10, 0, 0}, "カギを手に入れた。")},
    };
}

TEST(ScenarioCompilerTest, CompilesPagesAndTextsIntoTheTables) {
    const TScenarioResult result = compileScenario(smallStory());
    // Comes first and stops the test, because tables from a source with problems would make the
    // checks below misleading. Comparing with an empty list prints the problems, if there are any.
    ASSERT_EQ(formatted(result.problems), std::vector<std::string>{});
    const TStoryTables& t = result.tables;
    // Both tables have a row for every page number, defined or not, so a page number can serve
    // directly as the index.
    ASSERT_EQ(t.pages.size(), static_cast<std::size_t>(kPageCount));
    ASSERT_EQ(t.messages.size(), static_cast<std::size_t>(kPageCount));

    const TPageRecord& hall = t.pages[1];
    // The fields are gathered in a list so that one comparison shows the whole record on failure.
    // The second value, messageNo, has no source column: the compiler sets it to the page number.
    EXPECT_EQ((std::vector<int>{hall.pageNo, hall.messageNo, hall.speaker, hall.nextPage, hall.room,
                                hall.portrait, hall.music, hall.sound, hall.voice, hall.scene}),
              (std::vector<int>{1, 1, 0, 0, 1, 0, 0, 0, 0, 1}));
    // Holds a different value in nearly every field, so two columns read in the wrong order would
    // be noticed, which the mostly zero hall row can't promise.
    const TPageRecord& ask = t.pages[75];
    EXPECT_EQ((std::vector<int>{ask.pageNo, ask.messageNo, ask.speaker, ask.nextPage, ask.room,
                                ask.portrait, ask.music, ask.sound, ask.voice, ask.scene}),
              (std::vector<int>{75, 75, 3, 76, 2, 24, 99, 2, 303, 15}));

    // Four characters of two bytes each, given as CP932 codes, so the conversion is checked
    // against fixed bytes and not against another converter.
    EXPECT_EQ(bytesOf(t.messages[1]), "\x98\x4C\x89\xBA\x82\xBE\x81\x42");
    EXPECT_EQ(t.messages[1].index, 1);
    EXPECT_EQ(bytesOf(t.messages[79]),
              "\x83\x4A\x83\x4D\x82\xF0\x8E\xE8\x82\xC9\x93\xFC"
              "\x82\xEA\x82\xBD\x81\x42");
    // A half-width pair and a closing half-width space stay single bytes.
    EXPECT_EQ(t.messages[16].text.length, 13);
    // The 13 bytes are 2 for the half-width pair, 5 * 2 for the Japanese characters and 1 for the
    // closing space.
    EXPECT_EQ(bytesOf(t.messages[16]).substr(0, 2), "TV");
    EXPECT_EQ(bytesOf(t.messages[16]).back(), ' ');
    // Full-width letters take two bytes each, so these two give four bytes where the half-width
    // pair above gave two.
    EXPECT_EQ(bytesOf(t.messages[76]), "\x82\x73\x82\x75");
    // Two full lines is the most a text may hold.
    EXPECT_EQ(t.messages[75].text.length, 104);
    // 52 characters of two bytes reach the limit of 104 exactly. A limit tested with less-than
    // instead of less-or-equal would refuse this text.
    EXPECT_EQ(bytesOf(t.messages[75]), repeat("\x96\xB6", 52));
    // Page 17 is defined but has an empty text, which is allowed: a page may change the picture
    // without saying anything.
    EXPECT_EQ(t.messages[17].text.length, 0);
    // Storage after the text is zero.
    EXPECT_TRUE(std::all_of(t.messages[79].text.bytes.begin() + 18, t.messages[79].text.bytes.end(),
                            [](auto b) { return b == 0; }));

    // Pages that no source defines: only pageNo and messageNo, and no text; page 0
    // is therefore all zero.
    for (int n : {0, 2, 15, 80, 680}) {
        // The chosen numbers include both ends of the range, 0 and 680, and neighbours of defined
        // pages such as 2, 15 and 80, where a row placed one off would show.
        const TPageRecord& p = t.pages[static_cast<std::size_t>(n)];
        EXPECT_EQ((std::vector<int>{p.pageNo, p.messageNo, p.speaker, p.nextPage, p.room,
                                    p.portrait, p.music, p.sound, p.voice, p.scene}),
                  (std::vector<int>{n, n, 0, 0, 0, 0, 0, 0, 0, 0}))
            << "page " << n;
        const TMessageRecord& m = t.messages[static_cast<std::size_t>(n)];
        EXPECT_EQ(m.index, n);
        EXPECT_EQ(m.text.length, 0);
        EXPECT_TRUE(
            std::all_of(m.text.bytes.begin(), m.text.bytes.end(), [](auto b) { return b == 0; }));
    }

    // The emitted rows are matched as text, with indentation and line end. Defined rows end in a
    // comment giving the source's file name, without its folder, and the line; a message row holds
    // index, length and bytes.
    const std::string code = emitStoryTables(t);
    EXPECT_NE(code.find("    {1, 1, 0, 0, 1, 0, 0, 0, 0, 1},  // hall.tsv:2\n"), std::string::npos);
    EXPECT_NE(code.find("    {1, {8, {0x98, 0x4C, 0x89, 0xBA, 0x82, 0xBE, 0x81, 0x42}}},"
                        "  // hall.tsv:2\n"),
              std::string::npos);
    // Rows that no source defines are still emitted, to keep the positions right, but without a
    // source comment.
    EXPECT_NE(code.find("    {2, 2, 0, 0, 0, 0, 0, 0, 0, 0},\n"), std::string::npos);
    EXPECT_NE(code.find("    {2, {0, {}}},\n"), std::string::npos);
}

TEST(ScenarioCompilerTest, WithoutSourcesEveryRowIsEmpty) {
    const TScenarioResult result = compileScenario({});
    EXPECT_TRUE(result.problems.empty());
    // Goes through every page because nothing else covers the fully empty table. A row must still
    // carry its own number, even with no source to take it from.
    for (int n = 0; n < kPageCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        EXPECT_EQ(result.tables.pages[i].pageNo, n);
        EXPECT_EQ(result.tables.pages[i].messageNo, n);
        EXPECT_EQ(result.tables.pages[i].scene, 0);
        EXPECT_EQ(result.tables.messages[i].text.length, 0);
    }
}

TEST(ScenarioCompilerTest, OutputDependsOnlyOnTheSourcesContent) {
    std::vector<TPageSource> sources = smallStory();
    const std::string first = emitStoryTables(compileScenario(sources).tables);
    // A second run in the same process has to give identical text, so no time, counter or address
    // may get into the output.
    EXPECT_EQ(emitStoryTables(compileScenario(sources).tables), first);
    // Folders differ between checkouts; only the file name goes into the output.
    std::reverse(sources.begin(), sources.end());
    // The sources have also changed places. The text can stay equal only if rows are ordered by
    // page number and the comments drop the folder.
    for (TPageSource& s : sources) s.name = "/elsewhere/" + s.name;
    EXPECT_EQ(emitStoryTables(compileScenario(sources).tables), first);
}

TEST(ScenarioCompilerTest, APageGivenInTwoSourcesNamesTheFirst) {
    const TScenarioResult result = compileScenario({
        {"a.tsv", kHeader + row({5, 0, 0, 1, 0, 0, 0, 0, 0}, "あ")},
        {"b.tsv",
         kHeader + row({6, 0, 0, 1, 0, 0, 0, 0, 0}, "い") + row({5, 0, 0, 1, 0, 0, 0, 0, 0}, "う")},
    });
    EXPECT_EQ(formatted(result.problems),
              std::vector<std::string>{"b.tsv:3: page 5 is given twice (first at a.tsv:2)"});
    // The first definition stays in the table: 82 A0 is the あ from a.tsv, not the う from b.tsv.
    EXPECT_EQ(bytesOf(result.tables.messages[5]), "\x82\xA0");
}

// One broken rule with its exact message. The name becomes part of the test's name, so it must be
// unique and hold letters and digits only.
struct TLintCase {
    const char* name;
    std::string rows;     // after the header
    std::string problem;  // the one problem expected, as printed
};

// Needs no state of its own: it exists to carry the case as the test parameter.
class ScenarioLintTest : public testing::TestWithParam<TLintCase> {};

TEST_P(ScenarioLintTest, ReportsTheOneProblemAtItsLine) {
    const TLintCase& c = GetParam();
    const TScenarioResult result = compileScenario({{"part.tsv", kHeader + c.rows}});
    // The list must hold exactly this one entry, so a fault that sets off further messages also
    // fails. A new case should therefore break a single rule and keep its other fields valid.
    EXPECT_EQ(formatted(result.problems), std::vector<std::string>{c.problem});
}

// A sound row to put before a faulty one, so that the line number is checked too.
const std::string kGood = row({1, 0, 0, 1, 0, 0, 0, 0, 1}, "廊下だ。");

// Everything but the text is valid and fixed, so a reported problem can come only from the text.
// The row defines page 2, which doesn't clash with kGood's page 1.
std::string textRow(const std::string& text) {
    return row({2, 0, 0, 1, 0, 0, 0, 0, 0}, text);
}

const TLintCase kLintCases[] = {
    // Page numbers.
    {"PageAboveRange", kGood + row({681, 0, 0, 1, 0, 0, 0, 0, 0}, "あ"),
     "part.tsv:3: page 681 is outside 0-680"},
    {"PageBelowRange", row({-1, 0, 0, 1, 0, 0, 0, 0, 0}, "あ"),
     "part.tsv:2: page -1 is outside 0-680"},
    {"PageGivenTwice", kGood + kGood, "part.tsv:3: page 1 is given twice (first at part.tsv:2)"},
    {"PageZeroWithAField", row({0, 0, 0, 0, 0, 0, 0, 0, 1}, ""),
     "part.tsv:2: page 0 is the empty page before a game begins: all its fields must be 0"},
    {"PageZeroWithText", row({0, 0, 0, 0, 0, 0, 0, 0, 0}, "あ"),
     "part.tsv:2: page 0 is the empty page before a game begins: it has no text"},
    // Fields outside their values.
    {"Speaker", row({2, 6, 0, 1, 0, 0, 0, 0, 0}, ""),
     "part.tsv:2: speaker 6 is not allowed (allowed: 0-5)"},
    {"Room", row({2, 0, 0, 13, 0, 0, 0, 0, 0}, ""),
     "part.tsv:2: room 13 is not allowed (allowed: 0-12, 21-22, 24-25, 30-33, 37-40)"},
    {"Portrait", row({2, 0, 0, 1, 18, 0, 0, 0, 0}, ""),
     "part.tsv:2: portrait 18 is not allowed (allowed: 0-17, 19-21, 23-25)"},
    {"Music", row({2, 0, 0, 1, 0, 4, 0, 0, 0}, ""),
     "part.tsv:2: music 4 is not allowed (allowed: 0-3, 99)"},
    {"Sound", row({2, 0, 0, 1, 0, 0, 5, 0, 0}, ""),
     "part.tsv:2: sound 5 is not allowed (allowed: 0-4, 10-11)"},
    {"VoiceOfAnotherSpeaker", row({2, 2, 0, 1, 0, 0, 0, 301, 0}, ""),
     "part.tsv:2: voice 301 is not one of speaker 2's voices (201-224)"},
    {"VoiceBeyondTheSpeakersLast", row({2, 1, 0, 1, 0, 0, 0, 118, 0}, ""),
     "part.tsv:2: voice 118 is not one of speaker 1's voices (101-117)"},
    {"VoiceInNarration", row({2, 0, 0, 1, 0, 0, 0, 101, 0}, ""),
     "part.tsv:2: voice 101 needs a speaker (1-5), not speaker 0"},
    {"Scene", row({2, 0, 0, 1, 0, 0, 0, 0, 16}, ""),
     "part.tsv:2: scene 16 is not allowed (allowed: 0-15, 19-25, 30-33, 37-40, 99)"},
    {"NextPageOutOfRange", row({2, 0, 681, 1, 0, 0, 0, 0, 0}, ""),
     "part.tsv:2: nextPage 681 is outside 0-680"},
    {"NextPageNobodyDefines", kGood + row({2, 0, 3, 1, 0, 0, 0, 0, 0}, ""),
     "part.tsv:3: nextPage 3 is a page that no source defines"},
    // The shape of the table.
    {"NotANumber", "2\t0\t0\t1\t0\t0\t0\t0\t1.5\tあ\n",
     "part.tsv:2: scene '1.5' is not a whole number"},
    {"EmptyNumber", "2\t0\t\t1\t0\t0\t0\t0\t0\tあ\n",
     "part.tsv:2: nextPage '' is not a whole number"},
    {"TooFewColumns", "2\t0\t0\t1\t0\t0\t0\t0\tあ\n",
     "part.tsv:2: expected 10 tab-separated columns, found 9 (a text must stay on its line and "
     "hold no tab)"},
    {"TabInText", textRow("あ\tい"),
     "part.tsv:2: expected 10 tab-separated columns, found 11 (a text must stay on its line and "
     "hold no tab)"},
    // Text.
    {"NotInCp932", kGood + textRow("あ😀"), "part.tsv:3: '😀' (U+1F600) has no CP932 code"},
    {"NotUtf8", textRow("\xFF\xFE"), "part.tsv:2: text is not valid UTF-8"},
    {"LoneHalfWidthLetter", textRow("あAい"),
     "part.tsv:2: half-width 'A' (U+0041) stands alone: half-width letters go in pairs, one "
     "two-byte step each"},
    {"ThirdHalfWidthLetter", textRow("ABCあ"),
     "part.tsv:2: half-width 'C' (U+0043) stands alone: half-width letters go in pairs, one "
     "two-byte step each"},
    {"HalfWidthDigits", textRow("12時"),
     "part.tsv:2: half-width '1' (U+0031) would break the strip's two-byte steps: write it "
     "full-width"},
    {"HalfWidthKana", textRow("ｱｲ"),
     "part.tsv:2: half-width 'ｱ' (U+FF71) would break the strip's two-byte steps: write it "
     "full-width"},
    {"HalfWidthYen", textRow("百¥"),
     "part.tsv:2: half-width '¥' (U+00A5) would break the strip's two-byte steps: write it "
     "full-width"},
    {"SpaceInsideText", textRow("あ い"), "part.tsv:2: a half-width space may only end the text"},
    {"TwoClosingSpaces", textRow("あ  "), "part.tsv:2: a half-width space may only end the text"},
    {"TooLong", textRow(repeat("あ", 52) + "AB"),
     "part.tsv:2: text is 106 bytes in CP932; the strip holds 104 (two lines of 52)"},
    {"CarriageReturnInText", textRow("あ\rい"),
     "part.tsv:2: line break in the text: the strip starts a new line by itself every 52 bytes"},
    {"WrittenLineBreak", textRow("あ\\nい"),
     "part.tsv:2: line break in the text: the strip starts a new line by itself every 52 bytes"},
    {"LineSeparator", textRow("あ\u2028い"),
     "part.tsv:2: line break in the text: the strip starts a new line by itself every 52 bytes"},
};

// Uses the case name in place of the default running number, so a failure names its rule and one
// case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Rules, ScenarioLintTest, testing::ValuesIn(kLintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioCompilerTest, ASourceWithAnotherHeaderIsRefused) {
    const TScenarioResult result =
        compileScenario({{"responses.tsv", "room\tverb\tcolours\tpage\ttoRoom\n1\t1\tred0\t2\t0\n"},
                         {"empty.tsv", ""}});
    // Tabs are spelled out as <TAB> in the message, since real ones would look like spaces on a
    // terminal.
    const std::string expected =
        ": a page source must start with the header pageNo<TAB>speaker<TAB>nextPage<TAB>room"
        "<TAB>portrait<TAB>music<TAB>sound<TAB>voice<TAB>scene<TAB>text";
    // Problems come in the order in which the sources were passed, not sorted by name, or
    // empty.tsv would be first.
    EXPECT_EQ(formatted(result.problems),
              (std::vector<std::string>{"responses.tsv:1" + expected, "empty.tsv:1" + expected}));
}

}  // namespace
}  // namespace kiri
