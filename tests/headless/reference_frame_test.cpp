/*
 * Checks how a drawn frame is compared with a PNG kept in a reference folder.
 * `checkReferenceFrame` gives nothing when they match and a message otherwise, and its `rewrite`
 * switch decides whether the reference is written or compared. The first tests call it directly in
 * a temporary folder; the last one reaches it through the script command `expect frame`. In each
 * test a run with `rewrite` on has to come before a comparison can succeed.
 */
#include "headless/reference_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "headless/png_codec.h"
#include "headless/script_runner.h"
#include "platform/form.h"

namespace kiri {
namespace {

namespace fs = std::filesystem;

struct TFolders {
    // The process number keeps test programs that run at once out of each other's folders. `root`
    // has to stay above `where`, whose paths are built from it.
    fs::path root = fs::temp_directory_path() / ("kiri_frames_" + std::to_string(::getpid()));
    TReferenceFrames where{root / "refs", root / "out", false};
    TFolders() {
        fs::create_directories(where.referenceDir);
        fs::create_directories(where.outputDir);
    }
    ~TFolders() { fs::remove_all(root); }
};

TBitmap readPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened yields no
    // bytes, which `decodePng` refuses with an exception, so a missing picture fails the test.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return decodePng(bytes);
}

TBitmap picture(int w, int h) {
    TBitmap b(w, h);
    b.canvas().brush.color = rgb(0x20, 0x60, 0xA0);
    b.canvas().fillRect({2, 2, w - 2, h - 2});
    return b;
}

TEST(ReferenceFrame, IsWrittenOnPurposeAndThenComparedExactly) {
    TFolders f;
    const TBitmap frame = picture(40, 30);
    const auto missing = checkReferenceFrame(frame, "title.png", f.where);
    // Must be an assertion that stops the test, as the next lines dereference the message.
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no reference frame"), std::string::npos) << *missing;
    EXPECT_NE(missing->find("KIRIMIYA_REWRITE_FRAMES=1"), std::string::npos) << *missing;
    EXPECT_FALSE(fs::exists(f.where.referenceDir / "title.png"));
    // `remove` is true only if the file was there, so this checks that the frame was written out
    // and also clears it. Otherwise the last check of this test would find the old file.
    EXPECT_TRUE(fs::remove(f.where.outputDir / "title.actual.png"));  // for a look at it

    f.where.rewrite = true;
    EXPECT_EQ(checkReferenceFrame(frame, "title.png", f.where), std::nullopt);
    f.where.rewrite = false;
    EXPECT_EQ(checkReferenceFrame(frame, "title.png", f.where), std::nullopt);
    EXPECT_FALSE(fs::exists(f.where.outputDir / "title.actual.png"));
}

TEST(ReferenceFrame, AFrameThatDiffersIsWrittenOutWithWhereItDiffers) {
    TFolders f;
    f.where.rewrite = true;
    checkReferenceFrame(picture(40, 30), "menu.png", f.where);
    f.where.rewrite = false;

    // The same picture with two pixels changed. The message gives the smallest box around them
    // with its right and bottom edges exclusive: the largest x and y are 12 and 20, so it ends at
    // (13, 21).
    TBitmap changed = picture(40, 30);
    changed.canvas().setPixel(7, 5, clRed);
    changed.canvas().setPixel(12, 20, clRed);
    const auto found = checkReferenceFrame(changed, "menu.png", f.where);
    ASSERT_TRUE(found);
    const fs::path actual = fs::absolute(f.where.outputDir / "menu.actual.png");
    const fs::path diff = fs::absolute(f.where.outputDir / "menu.diff.png");
    EXPECT_NE(found->find("in 2 pixels between (7, 5) and (13, 21)"), std::string::npos) << *found;
    EXPECT_NE(found->find(actual.string()), std::string::npos) << *found;
    EXPECT_NE(found->find(diff.string()), std::string::npos) << *found;
    EXPECT_TRUE(std::ranges::equal(readPng(actual).bytes(), changed.bytes()));
    const TBitmap marks = readPng(diff);
    EXPECT_EQ(marks.canvas().pixel(7, 5), rgb(0xFF, 0x00, 0xFF));
    EXPECT_EQ(marks.canvas().pixel(12, 20), rgb(0xFF, 0x00, 0xFF));
    // A neighbour that did not change must not carry the mark colour.
    EXPECT_NE(marks.canvas().pixel(8, 5), rgb(0xFF, 0x00, 0xFF));

    // One column wider than the reference: the message must give both sizes.
    const auto resized = checkReferenceFrame(picture(41, 30), "menu.png", f.where);
    ASSERT_TRUE(resized);
    EXPECT_NE(resized->find("the frame is 41x30"), std::string::npos) << *resized;
    EXPECT_NE(resized->find("40x30"), std::string::npos) << *resized;
}

// The script check: the main window or a named one, and the line that fails.
TEST(ReferenceFrame, ScriptsCompareAWindowWithExpectFrame) {
    TFolders f;
    TVirtualClock clock;
    TApplication app{clock};
    TForm mainscreen{app, "mainscreen"};
    TForm dialog{app, "SaveD"};
    mainscreen.setClientSize(64, 48);
    mainscreen.show();
    dialog.setClientSize(32, 16);
    dialog.show();
    THeadlessDriver driver{app, clock};
    std::ostringstream out;
    std::ostringstream err;
    TScriptRunner runner{driver, out, err};
    const auto run = [&](const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "frames.script");
    };
    // A copy, so `f.where` keeps `rewrite` off for the comparisons further down.
    TReferenceFrames rewrite = f.where;
    rewrite.rewrite = true;
    runner.setReferenceFrames(rewrite);
    // With no window named, the main window is taken, although the dialog was shown after it.
    ASSERT_EQ(run("expect frame main.png\nexpect frame dialog.png SaveD\n"), 0) << err.str();
    EXPECT_EQ(readPng(f.where.referenceDir / "dialog.png").width(), 32);

    runner.setReferenceFrames(f.where);
    EXPECT_EQ(run("expect frame main.png\nexpect frame dialog.png SaveD\n"), 0) << err.str();
    // Compares the 32x16 dialog with the main window's reference, so the sizes cannot match. `err`
    // gathers the text of all the runs, which is why the messages are searched for and not
    // compared whole.
    EXPECT_EQ(run("expect frame main.png SaveD\n"), 1);
    EXPECT_NE(err.str().find("frames.script:1: expectation failed: the frame is 32x16"),
              std::string::npos)
        << err.str();
    // A missing file name and an unknown window both fail the script with status 1.
    EXPECT_EQ(run("expect frame\n"), 1);
    EXPECT_EQ(run("expect frame main.png Nowhere\n"), 1);
    EXPECT_NE(err.str().find("no window Nowhere"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kiri
