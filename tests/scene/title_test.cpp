#include "scene/title.h"

#include <gtest/gtest.h>

#include "scene/scene_fixture.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::filled;
using test::TGameHarness;

constexpr TColor kTint = 0xFFAAAA;

TEST(Title, TheMenuBoxIsATintedWindowWithARaisedRimAndASunkenEdge) {
    // The screen under the box has one colour, with one pixel of another where the
    // box's (100, 60) lies.
    const TColor under = rgb(0xC8, 0x64, 0x32);
    const TColor spot = rgb(0x0F, 0xF0, 0x3C);
    TBitmap screen = filled(640, 480, under);
    screen.canvas().setPixel(216 + 100, 168 + 60, spot);
    TBitmap box(225, 129);
    drawTitleBox(box.canvas(), 225, 129, screen, 216, 168);

    const TColor blue = 0xFF8888, light = 0xFFBBBB, shadow = 0x550000;
    struct Case {
        int x, y;
        TColor color;
    };
    const Case cases[] = {
        // outer rim: blue and light at the top and left, dark at the bottom and right
        {0, 0, blue},
        {0, 128, blue},
        {224, 0, blue},
        {1, 1, light},
        {1, 127, light},
        {223, 1, light},
        {1, 128, shadow},
        {224, 128, shadow},
        {224, 1, shadow},
        {112, 128, shadow},
        // two blue frames
        {2, 2, blue},
        {223, 127, blue},
        {2, 127, blue},
        {223, 2, blue},
        {3, 3, blue},
        {222, 126, blue},
        {112, 126, blue},
        {222, 64, blue},
        // the sunken edge: dark at the top and left, light at the bottom and right
        {4, 4, clBlack},
        {4, 125, clBlack},
        {220, 4, clBlack},
        {221, 4, light},
        {5, 125, light},
        {221, 125, light},
        {221, 64, light},
        {112, 125, light},
        // the window: what lies under it, tinted
        {5, 5, under & kTint},
        {220, 124, under & kTint},
        {100, 60, spot & kTint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.canvas().pixel(c.x, c.y), c.color) << "(" << c.x << ", " << c.y << ")";
}

class TitleScreen : public ::testing::Test {
protected:
    TitleScreen() { h.data.write("t13.dat", test::packFile({test::bmpFile(640, 480, kPicture)})); }
    // The pointer moves to a client point of the window.
    void move(int x, int y) {
        TInputEvent e = mouseEvent(TInputKind::MouseMove, h.w(), x, y + h.w().menuBarHeight());
        e.time = h.clock.now();
        h.app.deliver(e);
    }
    void clickAt(int x, int y, int presses = 1) {
        h.runFor(600);  // never a double click with the click before
        for (int i = 0; i < presses; ++i) {
            for (TInputKind kind : {TInputKind::MouseDown, TInputKind::MouseUp}) {
                TInputEvent e = mouseEvent(kind, h.w(), x, y + h.w().menuBarHeight());
                e.time = h.clock.now();
                h.app.deliver(e);
            }
        }
    }
    TColor caption(const TLabel& label) const { return label.font().color; }

    static constexpr TColor kPicture = rgb(0x40, 0x80, 0xC0);
    TGameHarness h;
};

TEST_F(TitleScreen, ShowsItsPictureWithTheBoxAndTheTwoChoices) {
    Tmainscreen& w = h.startAtTitle();
    EXPECT_EQ(h.phase(), phTitle);
    EXPECT_EQ(w.Image2.picture().canvas().pixel(600, 400), kPicture);
    EXPECT_EQ(w.Image3.picture().canvas().pixel(600, 400), kPicture);
    EXPECT_EQ(w.Image5.picture().canvas().pixel(100, 60), kPicture & kTint);
    EXPECT_EQ(w.Image5.picture().canvas().pixel(0, 0), 0xFF8888u);
    for (TControl* c : std::initializer_list<TControl*>{&w.Image5, &w.openl1, &w.openl2})
        EXPECT_TRUE(c->visible()) << c->name();
    EXPECT_EQ(w.openl1.caption(), "初めから");
    EXPECT_EQ(w.openl2.caption(), "続きから");
    EXPECT_TRUE(w.BGMB1.enabled());
    EXPECT_EQ(h.errorText(), "");
}

TEST_F(TitleScreen, TheCaptionUnderThePointerLightsUp) {
    Tmainscreen& w = h.startAtTitle();
    struct Case {
        const char* what;
        int x, y;
        TColor first, second;
    };
    const Case cases[] = {
        {"onto 初めから", 330, 209, clYellow, clWhite},
        {"onto the box between the captions", 230, 236, clYellow, clWhite},
        {"onto 続きから", 330, 257, clWhite, clYellow},
        {"onto the picture", 50, 400, clWhite, clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move(c.x, c.y);
        EXPECT_EQ(caption(w.openl1), c.first);
        EXPECT_EQ(caption(w.openl2), c.second);
    }
    // In full screen the pointer on the picture also takes the menu bar away.
    w.display.fullScreen = 1;
    move(60, 400);
    EXPECT_EQ(w.menu(), &w.MainMenu2);
}

TEST_F(TitleScreen, AClickOnThePictureHidesTheBoxAndTheNextShowsIt) {
    Tmainscreen& w = h.startAtTitle();
    const auto boxShown = [&w] {
        EXPECT_EQ(w.openl1.visible(), w.Image5.visible());
        EXPECT_EQ(w.openl2.visible(), w.Image5.visible());
        return w.Image5.visible();
    };
    clickAt(50, 400);
    EXPECT_FALSE(boxShown());
    clickAt(50, 400);
    EXPECT_TRUE(boxShown());
    clickAt(230, 236);  // the box itself ignores clicks
    EXPECT_TRUE(boxShown());
    // A double click is a click and a double click: hidden and shown again.
    clickAt(50, 400, 2);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(h.phase(), phTitle);
}

TEST(Title, AMissingTitlePictureIsReportedOnceAndTheBoxStillComes) {
    // Skipped to, or reached after the slides, where it is missing as the last slide too.
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped to" : "after the slides");
        TGameHarness h;
        h.data.remove("t13.dat");
        Tmainscreen& w = h.start();
        if (skip) h.click(w.Image2);
        for (int i = 0; i < 400 && h.phase() != phTitle; ++i) h.runFor(100);
        EXPECT_EQ(h.phase(), phTitle);
        EXPECT_EQ(h.errorText(), "ファイル " + h.data.path("t13.dat") + " は開けません");
        EXPECT_TRUE(w.Image5.visible());
        EXPECT_TRUE(w.openl1.visible());
        EXPECT_TRUE(h.app.answerBox(TModalResult::Ok));
        h.runFor(1000);
        EXPECT_EQ(h.app.openBox(), nullptr);
    }
}

}  // namespace
}  // namespace kiri
