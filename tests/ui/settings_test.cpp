/*
 * Checks the settings text, the list of read pages and the folder that keeps both. Reading either
 * format yields a result with an optional problem, and a problem comes with plain defaults or an
 * empty list, not with the part that could be read. The folder tests work on real files under the
 * temporary directory, where failures are thrown as ESettingsStorageError. The last test fixes
 * where that folder lies for a given environment.
 */
#include "ui/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "engine/reading.h"
#include "ui/settings_storage.h"

namespace kiri {
namespace {

namespace fs = std::filesystem;

// A setting that the writer or the reader drops shows up in the round trip only where its value
// here differs from the default, so a field added to TSettings needs a line here too.
TSettings changedSettings() {
    TSettings s;
    s.music = false;
    s.effects = false;
    s.fullScreen = true;
    s.windowScale = 3;
    s.musicVolume = 40;
    s.soundVolume = 0;
    s.textSpeed = TTextSpeed::Instant;
    return s;
}

TEST(SettingsFile, WhatIsWrittenIsReadBack) {
    for (const TSettings& s : {TSettings{}, changedSettings()}) {
        const TSettingsRead read = readSettings(settingsText(s));
        // The problem is read only when the check fails, which is when there is one to read.
        EXPECT_FALSE(read.problem) << *read.problem;
        EXPECT_EQ(read.settings, s);
    }
    EXPECT_NE(settingsText(changedSettings()).find("\nscale=3\nmusicvolume=40\n"),
              std::string::npos);
}

TEST(SettingsFile, AFileEditedByHandIsRead) {
    // A byte-order mark, CR LF, comments, spaces, and settings left out.
    const TSettingsRead read = readSettings(
        "\xEF\xBB\xBF# mine\r\n\r\n[kirimiya]\r\nversion = 1\r\n; quieter\r\nmusicvolume = 25\r\n"
        "textspeed=fast");
    ASSERT_FALSE(read.problem) << *read.problem;
    TSettings expected;
    expected.musicVolume = 25;
    // This setting ends the text without a line end and still counts.
    expected.textSpeed = TTextSpeed::Fast;
    EXPECT_EQ(read.settings, expected);
}

TEST(SettingsFile, ADamagedOrUnknownFileGivesTheDefaults) {
    const std::string head = "[kirimiya]\nversion=1\nmusic=off\n";
    // The cases that append to head carry a valid music=off, which would show if part of a damaged
    // file were kept. substr(0, 14) leaves the section line's 11 bytes and "ver". The zero byte
    // needs the explicit length 11, or the text would end at "effects=o". The last case adds only
    // a comment, so nothing but its size is wrong.
    const std::string cases[] = {
        "",                                          // emptied
        head.substr(0, 14),                          // cut short in the version line
        head + "musicvol",                           // cut short in a setting
        head + std::string("effects=o\0f", 11),      // a zero byte
        "\x89PNG\r\n\x1a\n\xff\xfe",                 // another kind of file
        "[general]\nvolume=50\n",                    // another program's settings
        "[kirimiya]\nversion=2\nmusic=off\n",        // a later version's
        "[kirimiya]\nmusic=off\nversion=1\n",        // no version first
        head + "musicvolume=150\n",                  // out of range
        head + "musicvolume=-5\n",                   // a sign
        head + "textspeed=warp\n",                   // an unknown value
        head + "scale=0\n",                          // auto is written as a word
        head + "colour=blue\n",                      // an unknown setting
        head + "music=on\n",                         // a setting twice
        head + std::string(kMaxSettingsBytes, '#'),  // too large
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        const TSettingsRead read = readSettings(text);
        EXPECT_TRUE(read.problem);
        EXPECT_EQ(read.settings, TSettings{});  // music=off is not taken either
    }
}

TEST(SettingsFile, TheScriptsNamesAndValuesAreTheFiles) {
    TSettings s;
    EXPECT_FALSE(setSetting(s, "scale", "auto"));
    EXPECT_FALSE(setSetting(s, "soundvolume", "7"));
    EXPECT_EQ(settingText(s, "soundvolume"), "7");
    EXPECT_EQ(setSetting(s, "musicvolume", "101"),
              "musicvolume is a whole number from 0 to 100, not 101");
    EXPECT_EQ(setSetting(s, "volume", "5"), "no setting volume");
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_FALSE(settingText(s, "volume"));
}

TEST(ReadPagesFile, KeepsOneBitAPageAndNeverGrowsPastTheStory) {
    TReadPages pages;
    EXPECT_TRUE(pages.mark(0));
    EXPECT_TRUE(pages.mark(680));
    // False means nothing new was marked: 680 is already there, and 681 and -1 lie outside the
    // story's pages 0 to 680.
    EXPECT_FALSE(pages.mark(680));
    EXPECT_FALSE(pages.mark(681));
    EXPECT_FALSE(pages.mark(-1));
    const std::string bytes = pages.bytes();
    // A four-byte mark, a two-byte page count and one bit for each of 681 pages: 681 / 8 rounds up
    // to 86 bytes.
    EXPECT_EQ(bytes.size(), 4 + 2 + 86u);
    const TReadPages::TRead back = TReadPages::fromBytes(bytes);
    EXPECT_FALSE(back.problem);
    EXPECT_EQ(back.pages, pages);

    // A file that grew past the page count (a longer story's, say): its pages
    // within the story are read, and the game writes it back at the story's size.
    std::string grown = "KRP1";
    // 1000 is 0x3E8, stored low byte first as E8 03; its 1000 bits take the 125 bytes added next.
    grown += static_cast<char>(1000 & 0xFF);
    grown += static_cast<char>(1000 >> 8);
    grown += std::string(125, '\0');
    // The bits start at offset 6, lowest bit first: page 9 is bit 1 of byte 1, and page 896 is bit
    // 0 of byte 112.
    grown[6 + 1] = 0x02;    // page 9
    grown[6 + 112] = 0x01;  // page 896
    const TReadPages::TRead read = TReadPages::fromBytes(grown);
    ASSERT_FALSE(read.problem);
    EXPECT_TRUE(read.pages.contains(9));
    EXPECT_FALSE(read.pages.contains(896));
    EXPECT_EQ(read.pages.count(), 1u);
    EXPECT_EQ(read.pages.bytes().size(), bytes.size());

    // Nothing, a short mark, another mark, one byte too few, one too many, and a count of 1000
    // followed by only 94 bytes of bits: the length must match the count exactly.
    for (const std::string& damaged :
         {std::string(), std::string("KRP"), std::string("KRP2") + bytes.substr(4),
          bytes.substr(0, bytes.size() - 1), bytes + '\0', grown.substr(0, 100)}) {
        const TReadPages::TRead r = TReadPages::fromBytes(damaged);
        EXPECT_TRUE(r.problem) << damaged.size();
        EXPECT_EQ(r.pages.count(), 0u);
    }
}

class SettingsFolder : public ::testing::Test {
protected:
    // The folder is cleared but not made, so a test can see whether load creates it.
    SettingsFolder() {
        dir_ = fs::temp_directory_path() / ("kiri-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    ~SettingsFolder() override {
        // Deleting a file needs rights on its folder, not on the file, so only dir_ gets them
        // back. This call throws when dir_ is missing, so each test has to leave it in place.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir_;
};

TEST_F(SettingsFolder, MadeAtTheFirstWriteAndReplacedSafely) {
    TSettingsFolder folder((dir_ / "kirimiya").string());
    EXPECT_EQ(folder.load("settings.ini"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir_));
    folder.store("settings.ini", "one");
    // The second write turns the first one's content into the .bak file.
    folder.store("settings.ini", "two");
    EXPECT_EQ(folder.load("settings.ini"), "two");
    EXPECT_EQ(read(dir_ / "kirimiya" / "settings.ini.bak"), "one");
    EXPECT_EQ(folder.where("settings.ini"), (dir_ / "kirimiya" / "settings.ini").string());
}

TEST_F(SettingsFolder, WhatCannotBeReadOrWrittenIsReported) {
    TSettingsFolder folder(dir_.string());
    fs::create_directories(dir_ / "settings.ini");  // a folder where the file should be
    EXPECT_THROW(folder.load("settings.ini"), ESettingsStorageError);
    std::ofstream(dir_ / "big") << std::string(TSettingsStorage::kMaxBytes + 1, 'x');
    EXPECT_THROW(folder.load("big"), ESettingsStorageError);
    EXPECT_THROW(folder.store("settings.ini", "x"), ESettingsStorageError);
    // A file where the folder should be.
    std::ofstream(dir_ / "plain") << "x";
    TSettingsFolder under((dir_ / "plain" / "kirimiya").string());
    EXPECT_THROW(under.store("settings.ini", "x"), ESettingsStorageError);
    if (::geteuid() != 0) {  // root reads and writes whatever the modes say
        std::ofstream(dir_ / "locked") << "x";
        fs::permissions(dir_ / "locked", fs::perms::none);
        EXPECT_THROW(folder.load("locked"), ESettingsStorageError);
    }
}

// An environment variable set for the test's while, and put back after it.
class TEnvironment {
public:
    TEnvironment(const char* name, const char* value) : name_(name) {
        // Copied before setenv, which may make the pointer from getenv invalid. An unset variable
        // leaves old_ without a value, which the destructor tells apart from one set to empty
        // text.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~TEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsFolderPlace, FollowsTheBaseDirectoryRules) {
    const TEnvironment home("HOME", "/home/player");
    for (const auto& [config, folder] :
         {std::pair{"/tmp/cfg", "/tmp/cfg/kirimiya/"},
          std::pair{"relative/cfg", "/home/player/.config/kirimiya/"},
          std::pair{"", "/home/player/.config/kirimiya/"}}) {
        // Set anew and put back in each round, while HOME stays set for the whole test. The
        // relative path and the empty one both lead to .config under HOME.
        const TEnvironment configHome("XDG_CONFIG_HOME", config);
        EXPECT_EQ(userSettingsFolder(), folder) << config;
    }
}

}  // namespace
}  // namespace kiri
