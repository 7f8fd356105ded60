// The slot file format: what a save keeps, the scrambled bytes, and the damaged
// files a load refuses.
#include "save/save_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"

namespace kiri {
namespace {

struct TStateCase {
    const char* name;
    std::vector<std::pair<int, int>> flags;  // flag, value
    std::vector<int> items;
    int page;
};

// Flags and items count from 1; those a case does not list keep their default, which a save writes
// as 0.
TGameState stateOf(const TStateCase& c) {
    TGameState s;
    for (const auto& [k, v] : c.flags) s.flag(k) = v;
    for (int i : c.items) s.item(i) = 1;
    s.currentPage() = c.page;
    return s;
}

TEST(SaveFile, RoundTripsWhatASaveKeeps) {
    const TStateCase cases[] = {
        {"empty", {}, {}, 0},
        {"puzzle flags at 2", {{5, 2}, {17, 2}, {22, 2}, {1, 1}}, {1, 2, 3}, 41},
        {"three-digit page", {{18, 1}, {24, 1}}, {17, 9}, 491},
        {"last page", {{2, 1}}, {10}, 680},
    };
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TGameState saved = stateOf(c);
        const std::string bytes = encodeSaveFile(savedValues(saved));
        TGameState loaded;
        loaded.slotMode() = 2;
        loaded.flag(25) = 7;  // not kept by a save: a load leaves it
        loaded.item(18) = 1;
        // No case lists flag 3, so the load has to put it back to 0.
        loaded.flag(3) = 1;  // kept: a load overwrites it
        storeSavedValues(decodeSaveFile(bytes, "save1.cnt"), loaded);
        for (int k = 1; k <= kSavedFlagCount; ++k) EXPECT_EQ(loaded.flag(k), saved.flag(k)) << k;
        for (int i = 1; i <= kSavedItemCount; ++i) EXPECT_EQ(loaded.item(i), saved.item(i)) << i;
        EXPECT_EQ(loaded.currentPage(), c.page);
        EXPECT_EQ(loaded.slotMode(), 2);
        EXPECT_EQ(loaded.flag(25), 7);
        EXPECT_EQ(loaded.item(18), 1);
    }
}

TEST(SaveFile, ScramblesEachNumberAndKeepsTheLineEnds) {
    TGameState s;
    s.flag(5) = 2;
    s.item(3) = 1;
    s.currentPage() = 491;
    const std::string bytes = encodeSaveFile(savedValues(s));
    // Each digit is lowered by the key 0x4B: "0" 0x30 becomes 0xE5, "1" 0xE6, "2"
    // 0xE7, "4" 0xE9, "9" 0xEE.
    std::string expected;
    for (int line = 1; line <= 41; ++line) {
        const char digit = line == 5 ? '\xE7' : line == 24 + 3 ? '\xE6' : '\xE5';
        expected += std::string(1, digit) + "\r\n";
    }
    expected += "\xE9\xEE\xE6\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(shiftText(scrambleKey, "-"), "\xE2");
    // Shifting by 256 - 75 = 181 undoes the shift by 75, since bytes wrap: 0xE2 + 0x4B = 0x12D,
    // which leaves 0x2D, the minus sign.
    EXPECT_EQ(shiftText(static_cast<std::uint8_t>(256 - scrambleKey), "\xE2\xE6"), "-1");
}

std::string lines(int count, const std::string& line = "\xE5") {
    std::string out;
    for (int i = 0; i < count; ++i) out += line + "\r\n";
    return out;
}

TEST(SaveFile, RefusesADamagedFileAndSaysWhatIsWrong) {
    const std::string good = lines(42);
    std::string notANumber = good;
    // Six lines of three bytes come first, so index 18 is the first byte of the seventh.
    notANumber[3 * 6] = 'x';  // line 7
    // 0x30 - 0x20 = 0x10, which the real key turns into 0x10 + 0x4B = 0x5B, a bracket and no
    // digit.
    const std::string wrongKey = lines(42, shiftText(0x20, "0"));
    // One past 680, the last page in the round trip above.
    std::string farPage = lines(41) + shiftText(scrambleKey, "681") + "\r\n";
    std::string tooBig = lines(41) + shiftText(scrambleKey, "99999999999") + "\r\n";
    // Cut inside the last number: "107" became "10", a page of its own.
    const std::string cut = lines(41) + shiftText(scrambleKey, "10");
    const struct {
        const char* name;
        std::string bytes;
        // Need only occur somewhere in the message, which must also hold the file name.
        const char* what;
    } cases[] = {
        {"41 lines", lines(41), "41 行あります（42 行のはずです）"},
        {"43 lines", lines(43), "43 行あります（42 行のはずです）"},
        {"empty file", "", "0 行あります"},
        {"a line that is not a number", notANumber, "7 行目が数値ではありません"},
        {"an empty line", lines(10) + "\r\n" + lines(31), "11 行目が数値ではありません"},
        {"a wrong key", wrongKey, "1 行目が数値ではありません"},
        {"a page outside the story", farPage, "ページ 681 はありません"},
        {"a number too big", tooBig, "42 行目が数値ではありません"},
        {"cut inside the last number", cut, "42 行目が改行で終わっていません"},
        {"the ending's first page", lines(41) + shiftText(scrambleKey, "515") + "\r\n",
         "ページ 515 はエンディングです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeSaveFile(c.bytes, "/saves/save1.cnt");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EPlatformError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("/saves/save1.cnt"), std::string::npos) << text;
            EXPECT_NE(text.find(c.what), std::string::npos) << text;
        }
    }
    // Line ends of other systems still read: LF or CR alone, the last line too.
    for (const char* end : {"\n", "\r"}) {
        std::string otherEnds;
        for (int i = 0; i < 42; ++i) otherEnds += std::string("\xE5") + end;
        EXPECT_NO_THROW(decodeSaveFile(otherEnds, "f")) << int(end[0]);
    }
    EXPECT_NO_THROW(decodeSaveFile(good.substr(0, good.size() - 1), "f"));
}

}  // namespace
}  // namespace kiri
