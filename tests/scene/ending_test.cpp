#include <gtest/gtest.h>

#include <functional>

#include "scene/scene_fixture.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

TColor pictureColor(int n) {
    return rgb(static_cast<unsigned>(60 * n), 0, 0);
}
TColor textColor(int n) {
    return rgb(0, static_cast<unsigned>(60 * n), 0);
}
constexpr TColor kFinal = rgb(0, 0, 200);

// The game at the title with the ending's pictures, entered into play.
void startPlaying(TGameHarness& h) {
    for (int n = 1; n <= 3; ++n) {
        const std::string number = std::to_string(n);
        h.data.write("c" + number + ".dat",
                     test::packFile({test::bmpFile(320, 480, pictureColor(n))}));
        h.data.write("M" + number + ".bmp", test::bmpFile(320, 480, textColor(n)));
    }
    h.data.write("end.dat", test::packFile({test::bmpFile(640, 480, kFinal)}));
    h.story.page(515);
    h.startAtTitle();
    h.enter(1);
}

class Ending : public ::testing::Test {
protected:
    Ending() { startPlaying(h); }
    // Ticks of Timer1 until `done` holds; how many it took.
    int ticksUntil(const std::function<bool()>& done) {
        int ticks = 0;
        while (!done() && ticks < 1000) {
            h.w().engine.Timer1Timer();
            ++ticks;
        }
        return ticks;
    }
    static TColor at(const TImage& image, int x, int y) {
        return image.picture().canvas().pixel(x, y);
    }
    // Runs the loop to the end of the ending, answering each box; their texts.
    std::vector<std::string> runToTheEnd() {
        std::vector<std::string> boxes;
        for (int i = 0; i < 600 && h.phase() != phEndingDone; ++i) {
            h.runFor(100);
            while (const TMessageBox* box = h.app.openBox()) {
                boxes.push_back(box->text);
                h.app.answerBox(TModalResult::Ok);
            }
        }
        return boxes;
    }

    TGameHarness h;
};

TEST_F(Ending, ThreeCyclesOfPictureAndRisingTextThenTheFinalPicture) {
    Tmainscreen& w = h.w();
    TSceneGlobals& sc = w.scene;
    h.enter(515);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // The picture takes the left half in cycles 1 and 3, the right in cycle 2.
        const int pictureLeft = cycle == 2 ? 320 : 0;
        EXPECT_EQ(w.Image6.left(), pictureLeft);
        EXPECT_EQ(w.Image2.left(), 320 - pictureLeft);

        EXPECT_EQ(ticksUntil([&] { return sc.endingTicks == 100; }), 99);
        // Ten stripe steps reveal the picture; the next tick reads the next one.
        EXPECT_EQ(ticksUntil([&] { return sc.endingStage == 1; }), 11);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{9, 240}, std::pair{319, 479}})
            EXPECT_EQ(at(w.Image6, x, y), pictureColor(cycle));
        EXPECT_EQ(sc.endingPicture, cycle + 1);
        if (cycle < 3) {
            EXPECT_EQ(at(w.Image3, 5, 5), pictureColor(cycle + 1));
        }

        // The text rises from the bottom edge two rows a tick, for 240 ticks.
        w.engine.Timer1Timer();
        EXPECT_EQ(at(w.Image2, 5, 479), textColor(cycle));
        EXPECT_EQ(at(w.Image2, 5, 478), clBlack);
        w.engine.Timer1Timer();
        EXPECT_EQ(at(w.Image2, 5, 477), textColor(cycle));
        EXPECT_EQ(at(w.Image2, 5, 476), clBlack);
        if (cycle == 1) {
            EXPECT_FALSE(h.app.paused());
        }
        EXPECT_EQ(ticksUntil([&] { return sc.endingStage == 2; }), 239);
        // The last step lifts the text's top row to row 1; row 0 stays black.
        EXPECT_EQ(at(w.Image2, 5, 1), textColor(cycle));
        EXPECT_EQ(at(w.Image2, 5, 0), clBlack);
        // The whole text stays for two seconds (the clock stands still in this test).
        EXPECT_EQ(*h.app.nextDeadline(), h.clock.now() + millis(2000));
        if (cycle == 3) break;
        EXPECT_EQ(at(w.Image4, 5, 5), textColor(cycle + 1));

        // Both halves go to black, then change sides.
        EXPECT_EQ(ticksUntil([&] { return sc.endingStage == 0; }), 11);
        EXPECT_EQ(at(w.Image6, 5, 5), clBlack);
        EXPECT_EQ(at(w.Image2, 319, 479), clBlack);
        EXPECT_EQ(sc.endingTicks, 1);
    }

    // The final picture covers the whole window and wipes in over ten ticks.
    EXPECT_EQ(w.PaintBox1.boundsRect(), (TRect{0, 0, 640, 480}));
    EXPECT_TRUE(w.PaintBox1.visible());
    EXPECT_FALSE(w.Image6.visible());
    EXPECT_FALSE(w.Image2.visible());
    EXPECT_EQ(w.Image7.boundsRect(), (TRect{0, 0, 640, 480}));
    EXPECT_TRUE(w.Image7.visible());
    EXPECT_TRUE(w.B1.enabled());
    EXPECT_EQ(ticksUntil([&] { return h.phase() == phEndingDone; }), 11);
    EXPECT_EQ(at(w.Image7, 0, 0), kFinal);
    EXPECT_EQ(at(w.Image7, 639, 479), kFinal);
    EXPECT_FALSE(w.B1.enabled());  // in a window, full screen can no longer be entered
}

TEST(EndingFlow, OnlyTheFinalPictureClosesTheGameAndFullScreenKeepsItsMenuItem) {
    for (int fullScreen : {0, 1}) {
        SCOPED_TRACE(fullScreen == 1 ? "full screen" : "window");
        TGameHarness g;
        startPlaying(g);
        Tmainscreen& w = g.w();
        w.display.fullScreen = fullScreen;
        g.enter(515);
        g.runFor(3000);
        g.click(w.Image6);
        g.click(w.Image2);
        for (int i = 0; i < 600 && g.phase() != phEndingDone; ++i) g.runFor(100);
        ASSERT_EQ(g.phase(), phEndingDone);
        EXPECT_FALSE(g.app.terminated());  // the clicks on the halves did nothing
        EXPECT_EQ(w.B1.enabled(), fullScreen == 1);
        EXPECT_EQ(g.errorText(), "");
        EXPECT_TRUE(g.settle(1000));  // the final picture waits without the timer
        g.click(w.Image7);
        EXPECT_TRUE(g.app.terminated());
    }
}

TEST_F(Ending, AMissingPictureIsReportedOnceAndTheEndingGoesOn) {
    for (const char* name : {"c2.dat", "M2.bmp", "end.dat"}) h.data.remove(name);
    h.enter(515);
    const std::vector<std::string> boxes = runToTheEnd();
    EXPECT_EQ(h.phase(), phEndingDone);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"ファイル " + h.data.path("c2.dat") + " は開けません",
                                        "ファイル " + h.data.path("M2.bmp") + " は開けません",
                                        "ファイル " + h.data.path("end.dat") + " は開けません"}));
    // The missing pictures show as black, never as the picture before them.
    EXPECT_EQ(at(h.w().Image7, 320, 240), clBlack);
    h.click(h.w().Image7);
    EXPECT_TRUE(h.app.terminated());
}

}  // namespace
}  // namespace kiri
