// The slots on disk: the index and its captions, the save folder, and saves that
// survive a failed write.
#include "save/save_slots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "save/file_size_limit.h"
#include "save/safe_write.h"
#include "save/save_folder.h"

namespace kiri {
namespace {

namespace fs = std::filesystem;

class TTempDir {
public:
    TTempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("kiri-save-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TTempDir() { fs::remove_all(path_); }
    std::string dir() const { return path_.string() + "/"; }

private:
    fs::path path_;
};

std::string readBytes(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream(fileName, std::ios::binary) << bytes;
}

TSavedValues valuesWithPage(int page) {
    TSavedValues v{};
    v[0] = 1;
    v[kSavedLineCount - 1] = page;
    return v;
}

TEST(SlotCaption, UsesTheTwelveHourClock) {
    const struct {
        TDateTime when;
        const char* caption;
    } cases[] = {
        {{2005, 3, 14, 0, 30, 0}, "2005/03/14 AM12:30:00/ 書斎"},
        {{2005, 3, 14, 12, 30, 5}, "2005/03/14 PM12:30:05/ 書斎"},
        {{2005, 3, 14, 13, 5, 9}, "2005/03/14 PM01:05:09/ 書斎"},
    };
    for (const auto& c : cases) EXPECT_EQ(slotCaption(c.when, "書斎"), c.caption);
    EXPECT_EQ(slotCaption({2005, 12, 1, 9, 0, 0}, ""), "2005/12/01 AM09:00:00/ ");
}

TEST(SaveSlots, FirstSaveMakesTheFolderAndTheIndexInCp932) {
    TTempDir temp;
    TSaveSlots slots(temp.dir() + "save/");
    EXPECT_FALSE(slots.readLabels());
    for (const std::string& label : slots.labels()) EXPECT_EQ(label, kNoSaveData);
    EXPECT_FALSE(slots.exists(2));

    const std::string caption = "2005/03/14 PM03:07:09/ 書斎";
    slots.save(2, valuesWithPage(41), caption);
    EXPECT_TRUE(slots.exists(2));
    const std::string none = utf8ToCp932(kNoSaveData);
    EXPECT_EQ(readBytes(slots.indexFile()),
              none + "\r\n" + utf8ToCp932(caption) + "\r\n" + none + "\r\n");
    EXPECT_EQ(readBytes(slots.slotFile(2)), encodeSaveFile(valuesWithPage(41)));
    EXPECT_EQ(slots.load(2), valuesWithPage(41));

    // A new run reads the captions back.
    TSaveSlots again(slots.saveDir());
    EXPECT_FALSE(again.readLabels());
    EXPECT_EQ(again.labels(),
              (TSlotLabels{std::string(kNoSaveData), caption, std::string(kNoSaveData)}));
}

TEST(SaveSlots, ReadsWhatTheIndexHolds) {
    TTempDir temp;
    TSaveSlots slots(temp.dir());
    const std::string caption = utf8ToCp932("2005/03/14 AM12:30:00/ 地下室");
    const struct {
        const char* name;
        std::string bytes;
        TSlotLabels labels;
        bool problem;
    } cases[] = {
        {"two lines", caption + "\r\nabc\r\n", {"2005/03/14 AM12:30:00/ 地下室", "abc", ""}, false},
        {"extra lines", "a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c"}, false},
        {"empty file", "", {"", "", ""}, false},
        {"a lone lead byte at the end", "a\r\nb\r\n\x82", {"a", "b", ""}, true},
        {"a bad line in the middle", "a\r\n\x82\r\nc\r\n", {"a", "", "c"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(slots.indexFile(), c.bytes);
        const std::optional<std::string> problem = slots.readLabels();
        EXPECT_EQ(slots.labels(), c.labels);
        EXPECT_EQ(problem.has_value(), c.problem);
        if (problem) {
            EXPECT_NE(problem->find(slots.indexFile()), std::string::npos);
        }
    }
}

// A save onto a full disk, whichever of its two files does not fit: both files
// keep what they held, nothing half-written is left beside them, and the error
// says which file could not be written.
TEST(SaveSlots, ASaveOntoAFullDiskChangesNeitherFile) {
    TTempDir temp;
    TSaveSlots slots(temp.dir());
    slots.save(1, valuesWithPage(41), "first");
    const std::string slotBytes = readBytes(slots.slotFile(1));
    const std::string index = readBytes(slots.indexFile());
    const struct {
        const char* name;
        rlim_t limit;
        std::string caption;
        std::string failing;
    } cases[] = {
        // The slot file is about 130 bytes, the index about 70 with a short caption.
        {"no room for the slot file", 100, "second", slots.slotFile(1)},
        {"room for the slot file, not the index", 200, std::string(250, 'x'), slots.indexFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            test::TFileSizeLimit limit(c.limit);
            try {
                slots.save(1, valuesWithPage(491), c.caption);
                ADD_FAILURE() << "saved";
            } catch (const EPlatformError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "セーブできませんでした: ファイル " + c.failing + " を作成できません");
            }
        }
        EXPECT_EQ(readBytes(slots.slotFile(1)), slotBytes);
        EXPECT_EQ(readBytes(slots.indexFile()), index);
        EXPECT_EQ(slots.labels()[0], "first");
        for (const auto& entry : fs::directory_iterator(temp.dir()))
            EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
                << entry.path();
    }

    // A save that succeeds keeps the one before it as the backup.
    slots.save(1, valuesWithPage(491), "second");
    EXPECT_EQ(slots.load(1), valuesWithPage(491));
    EXPECT_EQ(readBytes(backupName(slots.slotFile(1))), slotBytes);
    EXPECT_EQ(readBytes(backupName(slots.indexFile())), index);
    EXPECT_EQ(slots.labels()[0], "second");
}

TEST(SaveSlots, AFolderThatCannotBeMadeFailsTheSaveAndChangesNothing) {
    TTempDir temp;
    writeBytes(temp.dir() + "save", "a file where the folder should be");
    TSaveSlots slots(temp.dir() + "save/");
    try {
        slots.save(3, valuesWithPage(1), "caption");
        ADD_FAILURE() << "saved";
    } catch (const EPlatformError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "セーブできませんでした: ファイル " + slots.slotFile(3) + " を作成できません");
    }
    EXPECT_EQ(slots.labels()[2], kNoSaveData);
}

// Saves left in a data folder that can no longer be written, beside the folder
// that new saves go to.
TEST(SaveSlots, ReadsASlotItDoesNotHoldFromTheOlderFolder) {
    TTempDir temp;
    const std::string older = temp.dir() + "data/save/";
    const std::string user = temp.dir() + "user/";
    TSaveSlots before(older);
    before.save(1, valuesWithPage(41), "older one");
    before.save(2, valuesWithPage(100), "older two");

    TSaveSlots slots(user, older);
    // No save of its own yet: both older slots, with their captions.
    EXPECT_FALSE(slots.readLabels());
    EXPECT_EQ(slots.labels(), (TSlotLabels{"older one", "older two", std::string(kNoSaveData)}));
    EXPECT_TRUE(slots.exists(1));
    EXPECT_FALSE(slots.exists(3));
    EXPECT_EQ(slots.load(1), valuesWithPage(41));

    // A new save goes to its own folder, and wins over the older one of its slot.
    slots.save(2, valuesWithPage(200), "new two");
    EXPECT_TRUE(fs::exists(user + "save2.cnt"));
    EXPECT_EQ(readBytes(older + "save2.cnt"), encodeSaveFile(valuesWithPage(100)));
    TSaveSlots again(user, older);
    EXPECT_FALSE(again.readLabels());
    EXPECT_EQ(again.labels(), (TSlotLabels{"older one", "new two", std::string(kNoSaveData)}));
    EXPECT_EQ(again.load(1), valuesWithPage(41));
    EXPECT_EQ(again.load(2), valuesWithPage(200));
    EXPECT_EQ(again.fileToLoad(1), older + "save1.cnt");
    EXPECT_EQ(again.fileToLoad(2), user + "save2.cnt");
}

TEST(SaveFolder, IsInTheDataFolderWhereverItCanBeWritten) {
    TTempDir temp;
    const std::string user = temp.dir() + "home/kirimiya/";
    const std::string data = temp.dir() + "data/";
    fs::create_directories(data);
    // A data folder without a save folder: the save folder is made there later.
    EXPECT_EQ(chooseSaveFolder(data, user, TCopy::Working), data + "save/");
    fs::create_directories(data + "save");
    EXPECT_EQ(chooseSaveFolder(data, user, TCopy::Working), data + "save/");
    // Something that is not a folder where the saves should go, or no data folder
    // at all: the player's own folder.
    fs::remove(data + "save");
    writeBytes(data + "save", "");
    EXPECT_EQ(chooseSaveFolder(data, user, TCopy::Working), user);
    EXPECT_EQ(chooseSaveFolder(temp.dir() + "missing/", user, TCopy::Working), user);
}

TEST(SaveFolder, IsNeverInAnInstalledCopysDataFolder) {
    // Writable as it is, and with a save folder in it (as root sees any folder):
    // still the player's own folder.
    TTempDir temp;
    const std::string user = temp.dir() + "home/kirimiya/";
    const std::string data = temp.dir() + "share/kirimiya/";
    fs::create_directories(data + "save");
    EXPECT_EQ(chooseSaveFolder(data, user, TCopy::Installed), user);
}

TEST(SaveFolder, KeepsTheDataFolderSavesReadableWhenSavesGoElsewhere) {
    TTempDir temp;
    const std::string user = temp.dir() + "home/kirimiya/";
    const std::string data = temp.dir() + "data/";
    fs::create_directories(data + "save");
    EXPECT_EQ(olderSaveFolder(data, user), data + "save/");
    EXPECT_EQ(olderSaveFolder(data, data + "save/"), "");
    fs::remove(data + "save");
    EXPECT_EQ(olderSaveFolder(data, user), "");
}

TEST(SaveFolder, FollowsTheXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string keep = oldXdg != nullptr ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/var/games-data", 1);
    EXPECT_EQ(userSaveFolder(), "/var/games-data/kirimiya/");
    ::setenv("XDG_DATA_HOME", "relative/path", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(userSaveFolder(), std::string(home) + "/.local/share/kirimiya/");
    }
    if (oldXdg != nullptr)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace kiri
