/*
 * Checks sequential reading of a picture pack, in which each entry is a four-byte little-endian
 * length followed by a BMP file. Helpers build packs in memory, the fixture writes them to a
 * temporary folder, and the reader's pictures are compared by pixels with what decodeBmp makes of
 * the same bytes. The failure tests also check the message, the targets not yet reached and the
 * number of open files.
 */
#include "platform/image_pack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bmp_codec.h"
#include "platform/bmp_fixtures.h"
#include "platform/errors.h"

namespace kiri {
namespace {

namespace fs = std::filesystem;
using fixtures::packEntry;
using fixtures::TBytes;

// The first text reports a failed stream read and goes with bad lengths and short files; the
// second reports an invalid bitmap and goes with entries of the right length but bad content.
const std::string kStreamRead = "ストリームからの読み込みエラー";
const std::string kInvalidBitmap = "ビットマップイメージが不正です";

// The n-th picture of a test pack: small, and different from every other one.
TBytes pictureFile(int n) {
    // The width alone sets the pictures apart: n = 0 gives 2 by 1 pixels filled with 1, n = 2
    // gives 4 by 1 filled with 81.
    TBitmap b(2 + n, 1);
    for (std::uint8_t& byte : b.bytes()) byte = static_cast<std::uint8_t>(n * 40 + 1);
    return encodeBmp24(b);
}

TBytes concat(std::initializer_list<TBytes> parts) {
    TBytes out;
    for (const TBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The wide signed parameter lets a test pass lengths no valid entry has; -1 becomes four 0xFF
// bytes.
TBytes le32(std::int64_t value) {
    TBytes out;
    fixtures::putLe(out, static_cast<std::uint64_t>(value), 4);
    return out;
}

// Works on its own copy, so the caller's entry stays whole.
TBytes cut(TBytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// What a target holds before any read: a picture no pack entry can equal.
TBitmap untouched() {
    TBitmap b(3, 3);
    b.canvas().setPixel(1, 1, clFuchsia);
    return b;
}

// The iterator's own descriptor is counted too, but equally in each call, so comparing two counts
// still works. Needs Linux's /proc.
std::size_t openFileCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

class ImagePack : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("kiri-pack-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const TBytes& bytes) {
        const fs::path path = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a reader opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir_;
};

TEST_F(ImagePack, ReadsEntriesInOrderOfAnyDepthAndLeavesTheRest) {
    // Run-length coded: 3, 1 paints three pixels in palette entry 1, lime, and 0, 1 ends the
    // bitmap.
    const TBytes rleFile = fixtures::buildBmp({.width = 3,
                                               .height = 1,
                                               .bpp = 8,
                                               .compression = 1,
                                               .colorsUsed = 2,
                                               .palette = {clBlack, clLime},
                                               .pixels = {3, 1, 0, 1}});
    const std::string name =
        write("pic6.dat", concat({packEntry(pictureFile(0)), packEntry(rleFile),
                                  packEntry(pictureFile(2)), le32(-1)}));

    TBitmap first;
    TBitmap second = untouched();
    second.canvas().brush.color = clRed;
    TImagePackReader reader(name);
    reader.readNext(first);
    reader.readNext(second);
    EXPECT_TRUE(samePixels(first, decodeBmp(pictureFile(0))));
    EXPECT_TRUE(samePixels(second, decodeBmp(rleFile)));
    EXPECT_EQ(second.canvas().brush.color, clRed);  // the picture changes, not the canvas
}

TEST_F(ImagePack, FailureKeepsEarlierPicturesAndLeavesLaterTargetsUntouched) {
    const TBytes good0 = packEntry(pictureFile(0));
    const TBytes good1 = packEntry(pictureFile(1));
    TBytes notBm = pictureFile(0);
    notBm[0] = 'X';
    TBytes zeroWidth = pictureFile(0);
    // Offset 18 is the width field: 14 bytes of file header, then the 4-byte size of the info
    // header.
    fixtures::patchLe(zeroWidth, 18, 0, 4);
    const TBytes bmp = pictureFile(0);

    // The negative length is exactly minus the entry's size, so a reader that dropped the sign
    // would wrongly succeed. One past the end checks the limit itself, INT_MAX and INT_MIN the
    // extremes.
    const struct {
        const char* name;
        TBytes file;
        int filled;  // entries read before the failure
        const std::string& message;
    } cases[] = {
        {"empty file", {}, 0, kStreamRead},
        {"length field cut short", {5, 0}, 0, kStreamRead},
        {"length 0", concat({le32(0), bmp}), 0, kStreamRead},
        {"negative length", concat({le32(-static_cast<std::int64_t>(bmp.size())), bmp}), 0,
         kStreamRead},
        {"length INT_MIN", concat({le32(INT_MIN), bmp}), 0, kStreamRead},
        {"length one past the end", concat({le32(static_cast<std::int64_t>(bmp.size()) + 1), bmp}),
         0, kStreamRead},
        {"length far past the end", concat({le32(INT_MAX), bmp}), 0, kStreamRead},
        {"entry not BM", packEntry(notBm), 0, kInvalidBitmap},
        {"entry with a bad header", packEntry(zeroWidth), 0, kInvalidBitmap},
        {"two entries read for four", concat({good0, good1}), 2, kStreamRead},
        {"length field cut short after an entry", concat({good0, {1, 2}}), 1, kStreamRead},
        {"entry cut short after an entry", concat({good0, cut(good1, good1.size() - 1)}), 1,
         kStreamRead},
        {"bad entry after two good ones", concat({good0, good1, packEntry(notBm)}), 2,
         kInvalidBitmap},
    };
    const std::size_t filesBefore = openFileCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TBitmap> targets(4, untouched());
        // Declared outside the try block so that the count survives the exception. It grows only
        // after readNext returns, so it is also the index of the target that failed.
        int read = 0;
        try {
            TImagePackReader reader(write("pack.dat", c.file));
            for (; read < 4; ++read) reader.readNext(targets[read]);
            ADD_FAILURE() << "read four entries";
        } catch (const EPlatformError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(read, c.filled);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // With filled = 1, target 0 must hold picture 0 and targets 1 to 3 the initial
            // picture, including target 1, whose read failed.
            EXPECT_TRUE(
                samePixels(targets[i], i < c.filled ? decodeBmp(pictureFile(i)) : untouched()));
        }
    }
    // Every reader in the loop was left through an exception, so an equal count shows that failure
    // closes the file as well.
    EXPECT_EQ(openFileCount(), filesBefore);
}

TEST_F(ImagePack, OpenFailsWithTheFullNameForAMissingFileOrAFolder) {
    // Linux lets a folder be opened for reading, so it needs a case apart from the missing file.
    fs::create_directory(dir_ / "folder.dat");
    const std::size_t filesBefore = openFileCount();
    for (const fs::path& path : {dir_ / "missing.dat", dir_ / "folder.dat"}) {
        SCOPED_TRACE(path.string());
        try {
            TImagePackReader reader(path.string());
            ADD_FAILURE() << "opened";
        } catch (const EPlatformError& e) {
            EXPECT_EQ(e.what(), "ファイル " + path.string() + " は開けません");
        }
    }
    EXPECT_EQ(openFileCount(), filesBefore);
}

}  // namespace
}  // namespace kiri
