/*
 * Checks how animated cursors become cursor images: a cursor's steps, each a picture number and a
 * length in sixtieths of a second, turn into frames with lengths in milliseconds. Two tests fill a
 * TAniCursor by hand and pass it to cursorImageOf; the last goes through a file in a temporary
 * directory and loadCursorFromFile.
 */
#include "platform/cursor_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ani_fixtures.h"

namespace kiri {
namespace {

// A 1x1 picture of one colour; alpha 255.
TAniFrame solid(std::uint8_t blue, std::uint8_t green, std::uint8_t red, TPoint hotSpot = {}) {
    TAniFrame f;
    f.width = 1;
    f.height = 1;
    f.hotSpot = hotSpot;
    f.bgra = {blue, green, red, 255};
    f.mask = {0};
    return f;
}

TEST(CursorFile, StepsBecomeFramesWhoseDurationsKeepTheFilesTiming) {
    struct TCase {
        const char* what;
        std::vector<TAniStep> steps;
        std::vector<int> pictures;  // the picture of each frame, by its red value
        std::vector<int> durations;
    };
    // Frame ends are rounded, not single lengths: 1, 2 and 3 jiffies end at 17, 33 and 50 ms,
    // which gives 17, 16, 17. In the wrapping case the last 20 jiffies join the first 10, so
    // picture 0 lasts 30 jiffies, or 500 ms.
    const TCase cases[] = {
        {"one step a picture", {{0, 1}, {1, 1}, {2, 1}}, {0, 1, 2}, {17, 16, 17}},
        {"steps of one picture in a row are one frame",
         {{0, 3}, {0, 3}, {1, 6}},
         {0, 1},
         {100, 100}},
        {"the cycle wraps into the first picture", {{0, 10}, {1, 5}, {0, 20}}, {0, 1}, {500, 83}},
        {"one picture only does not animate", {{1, 6}, {1, 6}}, {1}, {0}},
    };
    TAniCursor cursor;
    // Red value and hot spot both carry the picture's number, so a result tells which picture it
    // came from.
    for (std::uint8_t i = 0; i < 3; ++i) cursor.frames.push_back(solid(0, 0, i, {i, i}));
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        cursor.steps = tc.steps;
        const TCursorHandle image = cursorImageOf(cursor);
        ASSERT_EQ(image->frames.size(), tc.pictures.size());
        int total = 0;
        for (std::size_t i = 0; i < tc.pictures.size(); ++i) {
            EXPECT_EQ(redOf(image->frames[i].image.canvas().pixel(0, 0)),
                      static_cast<unsigned>(tc.pictures[i]));
            EXPECT_EQ(image->frames[i].durationMs, tc.durations[i]);
            total += image->frames[i].durationMs;
        }
        // Over a whole cycle the frames last exactly as long as the file's steps.
        std::int64_t jiffies = 0;
        for (const TAniStep& s : tc.steps) jiffies += s.jiffies;
        // A lone frame has duration 0 and no cycle to add up. Adding 30 before dividing by 60
        // rounds to the nearest: 35 jiffies give 583.
        if (tc.pictures.size() > 1) {
            EXPECT_EQ(total, (jiffies * 1000 + 30) / 60);
        }
        const int firstPicture = tc.steps.front().frame;
        EXPECT_EQ(image->hotspot, (TPoint{firstPicture, firstPicture}));
    }
}

TEST(CursorFile, ColoursAndTransparencyCarryOver) {
    TAniCursor cursor;
    TAniFrame f;
    f.width = 2;
    f.height = 1;
    // Bytes run blue, green, red, alpha; the second pixel has alpha 0 and its mask set, so it
    // comes out fully transparent.
    f.bgra = {0x10, 0x20, 0x30, 255, 0, 0, 0, 0};
    f.mask = {0, 1};
    cursor.frames.push_back(f);
    cursor.steps = {{0, 1}};
    const TCursorHandle image = cursorImageOf(cursor);
    ASSERT_EQ(image->frames.size(), 1u);
    EXPECT_EQ(image->frames[0].image.canvas().pixel(0, 0), rgb(0x30, 0x20, 0x10));
    EXPECT_EQ(image->frames[0].alpha, (std::vector<std::uint8_t>{255, 0}));
}

TEST(CursorFile, AFileThatCannotBeReadGivesANullHandle) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("cursor_file_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(loadCursorFromFile((dir / "missing.ani").string()), nullptr);
    const auto path = (dir / "left.ani").string();
    const auto bytes = ani_fixtures::aniFile({});
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const TCursorHandle good = loadCursorFromFile(path);
    ASSERT_NE(good, nullptr);
    // Steps 0, 1, 0 of two pictures: the last step runs on into the first.
    EXPECT_EQ(good->frames.size(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kiri
