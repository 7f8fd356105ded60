#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"

namespace kiri {
namespace {

struct RoundTrip {
    const char* utf8;
    std::string cp932;
};

// The game's own strings, with the bytes they must have in the tables and saves.
TEST(TextEncoding, RoundTripsTheGamesStrings) {
    const RoundTrip cases[] = {
        {"廊下だ。", "\x98\x4c\x89\xba\x82\xbe\x81\x42"},
        {"ｾｰﾌﾞ", "\xbe\xb0\xcc\xde"},
        {"【？？】", "\x81\x79\x81\x48\x81\x48\x81\x7a"},
        {"Windows表示(&W)", "Windows\x95\x5c\x8e\xa6(&W)"},
        {"７１８Ｋ", "\x82\x56\x82\x50\x82\x57\x82\x6a"},
        {"C:\\data\\", "C:\\data\\"},
        {"①", "\x87\x40"},  // an NEC symbol that plain Shift-JIS lacks
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToCp932(c.utf8), c.cp932);
        EXPECT_EQ(cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(TextEncoding, BadInputIsAnErrorNotACrash) {
    const std::string badCp932[] = {
        "\x82",      // lead byte with nothing after it
        "abc\x98",   // truncated at the end
        "\x82\x20",  // a lead byte followed by a byte that cannot trail
    };
    for (const auto& s : badCp932) EXPECT_THROW(cp932ToUtf8(s), EPlatformError);
    const std::string badUtf8[] = {
        "\xe3\x81",         // truncated sequence
        "\xff",             // never valid
        "\xf0\x9f\x98\x80"  // an emoji: CP932 has no code for it
    };
    for (const auto& s : badUtf8) EXPECT_THROW(utf8ToCp932(s), EPlatformError);
}

}  // namespace
}  // namespace kiri
