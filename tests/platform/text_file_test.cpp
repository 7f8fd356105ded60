/*
 * Checks text files down to their bytes: the writer ends lines with CR LF and leaves their content
 * alone, the reader accepts other line ends too, and the string list loads and saves by the same
 * rules. Each test gets a folder of its own, made before it and removed after it. Raw byte helpers
 * stand beside the classes under test, so a mistake shared by writer and reader still shows.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/string_list.h"

namespace kiri {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() /
        ("kiri_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before anything reads them.
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

TEST_F(TextFileTest, LinesEndWithCrLfAndBytesPassUnchanged) {
    const fs::path file = dir / "save1.cnt";
    TTextFileWriter writer(file.string());
    writer.writeLine("\xfe\xff");
    writer.writeLine("");
    writer.writeLine("491");
    writer.close();
    EXPECT_EQ(bytesOf(file), std::string("\xfe\xff\r\n\r\n491\r\n"));

    TTextFileReader reader(file.string());
    EXPECT_EQ(reader.readLine(), "\xfe\xff");
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_EQ(reader.readLine(), "491");
    // The last CR LF ends the third line and does not begin a fourth.
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.readLine(), "");  // past the end: empty lines, as the platform reads
}

TEST_F(TextFileTest, ReadsAnyLineEnd) {
    const fs::path file = dir / "mixed.txt";
    // CR LF counts as one line end, and d counts as a line though nothing ends it.
    writeBytes(file, "a\r\nb\nc\rd");
    TStringList list;
    list.loadFromFile(file.string());
    EXPECT_EQ(list.strings, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TextFileTest, StringListRoundTrip) {
    TStringList list;
    list.add("データがありません");
    list.add("2005/03/14 PM03:07:09/ 書斎");
    // An empty last string still gets its CR LF; without it the list would load back with two
    // strings.
    list.add("");
    const fs::path file = dir / "savesys.cnt";
    list.saveToFile(file.string());
    EXPECT_EQ(bytesOf(file), "データがありません\r\n2005/03/14 PM03:07:09/ 書斎\r\n\r\n");
    TStringList back;
    back.loadFromFile(file.string());
    EXPECT_EQ(back.strings, list.strings);
}

TEST_F(TextFileTest, FailuresCarryThePlatformsText) {
    const std::string missingDir = (dir / "nosuchdir" / "save1.cnt").string();
    try {
        TTextFileWriter writer(missingDir);
        FAIL() << "created a file in a missing folder";
    } catch (const EPlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + missingDir + " を作成できません");
    }
    TStringList list;
    EXPECT_THROW(list.saveToFile(missingDir), EPlatformError);
    try {
        list.loadFromFile(missingDir);
        FAIL() << "read a missing file";
    } catch (const EPlatformError& e) {
        EXPECT_STREQ(e.what(), fileOpenError(missingDir).what());
    }
}

}  // namespace
}  // namespace kiri
