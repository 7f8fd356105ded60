// The slots on disk: the index and its captions, the save folder, and saves that
// survive a failed write.
#include "save/save_slots.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/text_encoding.h"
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

// The process may write files of at most `bytes` bytes while this lives: a write
// past that fails as it would on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(SaveSlots, AWriteThatFailsHalfWayKeepsTheOldSave) {
    TTempDir temp;
    TSaveSlots slots(temp.dir());
    slots.save(1, valuesWithPage(41), "first");
    const std::string index = readBytes(slots.indexFile());
    {
        // The slot file is well over 100 bytes.
        TFileSizeLimit limit(100);
        EXPECT_THROW(slots.save(1, valuesWithPage(491), "second"), EPlatformError);
    }
    EXPECT_EQ(slots.load(1), valuesWithPage(41));
    EXPECT_EQ(readBytes(slots.indexFile()), index);
    EXPECT_EQ(slots.labels()[0], "first");
    // Nothing half-written is left beside the saves.
    for (const auto& entry : fs::directory_iterator(temp.dir()))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();

    // A save that succeeds keeps the one before it as the backup.
    slots.save(1, valuesWithPage(491), "second");
    EXPECT_EQ(slots.load(1), valuesWithPage(491));
    EXPECT_EQ(readBytes(backupName(slots.slotFile(1))), encodeSaveFile(valuesWithPage(41)));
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
        EXPECT_EQ(std::string(e.what()), "ファイル " + slots.slotFile(3) + " を作成できません");
    }
    EXPECT_EQ(slots.labels()[2], kNoSaveData);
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
