// Where the program finds its files: a named folder alone, else the build tree's
// folder beside the program, else the installed copy's.
#include "ui/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kiri {
namespace {

namespace fs = std::filesystem;

// A prefix as an installation lays it out: bin/ for the program, with the build
// tree's data/ beside it and share/kirimiya/ above, each made only on request.
class TPrefix {
public:
    TPrefix() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("kiri-data-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(bin());
    }
    ~TPrefix() { fs::remove_all(root_); }
    fs::path bin() const { return root_ / "bin"; }
    std::string beside() const { return (bin() / "data").string(); }
    std::string installed() const { return (root_ / "share" / "kirimiya").string(); }
    std::string other() const { return (root_ / "elsewhere").string(); }
    // A folder with the game's files, or only some other file.
    static void fill(const std::string& dir, const char* file = "logo.bmp") {
        fs::create_directories(dir);
        std::ofstream(fs::path(dir) / file) << "BM";
    }

private:
    fs::path root_;
};

TEST(DataFolder, TakesTheFirstFolderThatHoldsTheGame) {
    TPrefix p;
    const TDataFolder beside{p.beside(), TCopy::Working};
    const TDataFolder installed{p.installed(), TCopy::Installed};
    // Nothing yet; then an installed copy; then a build tree beside the program,
    // which wins; a folder beside it without the game's files does not.
    EXPECT_EQ(findDataFolder("", p.bin()).found, std::nullopt);
    TPrefix::fill(p.installed());
    EXPECT_EQ(findDataFolder("", p.bin()).found, installed);
    TPrefix::fill(p.beside(), "save");
    EXPECT_EQ(findDataFolder("", p.bin()).found, installed);
    TPrefix::fill(p.beside());
    EXPECT_EQ(findDataFolder("", p.bin()).found, beside);
    EXPECT_EQ(findDataFolder("", p.bin()).lookedIn, (std::vector{beside, installed}));
}

TEST(DataFolder, ANamedFolderIsTheOnlyOneLookedIn) {
    TPrefix p;
    TPrefix::fill(p.beside());
    TPrefix::fill(p.installed());
    EXPECT_EQ(findDataFolder(p.other(), p.bin()).found, std::nullopt);
    EXPECT_EQ(findDataFolder(p.other(), p.bin()).problem(),
              "kirimiya: the game's files are not in " + p.other());
    TPrefix::fill(p.other());
    EXPECT_EQ(findDataFolder(p.other(), p.bin()).found, (TDataFolder{p.other(), TCopy::Working}));
}

TEST(DataFolder, TheProblemNamesEveryFolderLookedIn) {
    TPrefix p;
    const std::string problem = findDataFolder("", p.bin() / ".." / "bin").problem();
    EXPECT_EQ(problem, "kirimiya: the game's files are not in " + p.beside() + " nor in " +
                           p.installed() + "; name their folder with --data DIR");
}

TEST(DataFolder, TheProgramsFolderIsWhereItsFileIs) {
    // The test program stands in: started by any name, its folder is its file's.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(programFolder("unit_tests"), self.parent_path());
    EXPECT_EQ(programFolder(nullptr), self.parent_path());
}

}  // namespace
}  // namespace kiri
