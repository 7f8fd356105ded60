/*
 * Drives what plays before the title, first one tick at a time and then through the running game.
 * The logo and slide tests call logoTick and openingTick directly; each call advances the counters
 * kept in a TSceneGlobals, draws on the screen image and returns a TTimedStep with the pause, the
 * sound and whether the sequence is over. The PrePlay tests let the game's own loop make those
 * calls, and check the order of sounds, the arrival at the title and what a click cuts short.
 */
#include "scene/opening.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/image.h"
#include "platform/toolkit_harness.h"
#include "scene/logo.h"
#include "scene/scene_fixture.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::filled;
using test::TGameHarness;

// The subtraction is done in int because an unsigned channel smaller than the amount would wrap to
// a huge value instead of stopping at 0: 3 lowered by 5 gives 0.
TColor lowered(TColor c, int amount) {
    const auto down = [amount](unsigned v) {
        return static_cast<unsigned>(std::max(0, static_cast<int>(v) - amount));
    };
    return rgb(down(redOf(c)), down(greenOf(c)), down(blueOf(c)));
}

TEST(Logo, DarkeningLowersEveryChannelAndStopsAtBlack) {
    struct Case {
        const char* what;
        int level;  // -1: one step
        TColor from;
        TColor to;
    };
    // Red is smaller than one step of 5, so this colour also tests the stop at 0. In the last case
    // 55 levels of 5 make 275, more than the 255 of a white channel.
    const TColor c = rgb(3, 100, 255);
    const Case cases[] = {
        {"one step of 5", -1, c, rgb(0, 95, 250)},
        {"level 0 leaves the picture", 0, c, c},
        {"level 10 lowers by 50", 10, c, rgb(0, 50, 205)},
        {"level 55 turns white black", 55, clWhite, clBlack},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TBitmap b = filled(3, 2, k.from);
        if (k.level < 0)
            darkenOneStep(b, 5);
        else
            darkenToLevel(b, 5, k.level);
        EXPECT_TRUE(samePixels(b, filled(3, 2, k.to)));
    }
}

TEST(Logo, FadesInOverFiftyFiveTicksAndOutOverFiftyFiveMore) {
    test::TToolkitHarness t;
    TImage screen(t.form, "Image2");
    screen.setBounds(0, 0, 640, 480);
    const TColor logo = rgb(250, 200, 120);
    TSceneGlobals sc;
    sc.hotspotMask = filled(64, 48, logo);
    sc.sceneCopy = sc.hotspotMask;

    std::vector<int> levels;
    TTimedStep step;
    // The cap ends the loop if the fade never finishes. The expected run takes 111 ticks: 55 down
    // to level 0, where the logo shows at full brightness, 55 up to level 55, and one more.
    while (!step.finished && levels.size() < 200) {
        step = logoTick(sc, screen);
        levels.push_back(sc.logoLevel);
        // What shows is the logo lowered by five per level, at every tick.
        EXPECT_EQ(screen.picture().canvas().pixel(10, 10), lowered(logo, 5 * sc.logoLevel))
            << "tick " << levels.size();
        if (!step.finished) {
            EXPECT_EQ(step.pauseMs, 0);
        }
    }
    std::vector<int> expected;
    for (int level = 54; level >= 0; --level) expected.push_back(level);
    for (int level = 1; level <= 55; ++level) expected.push_back(level);
    expected.push_back(55);  // the turn, then one more tick before the slides
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(step.pauseMs, 500);
    EXPECT_EQ(screen.picture().canvas().pixel(63, 47), clBlack);
}

// Slides 20×4 of a colour of their own, so the stripes of a wipe can be told apart.
TColor slideColor(int n) {
    // For slides 2 to 13 red runs from 20 to 130 and green from 235 down to 125, so both stay
    // within a channel and no two slides share a colour.
    return rgb(static_cast<unsigned>(10 * n), static_cast<unsigned>(255 - 10 * n), 7);
}

class Opening : public ::testing::Test {
protected:
    Opening() {
        screen.setBounds(0, 0, 640, 480);
        test::fill(screen.canvas(), 640, 480, clBlack);
        for (int n = 2; n <= 13; ++n)
            data.write("t" + std::to_string(n) + ".dat",
                       test::packFile({test::bmpFile(20, 4, slideColor(n))}));
    }
    TTimedStep tick() { return openingTick(sc, screen, data.dir(), loads.runner()); }
    TColor pixel(int x) const { return screen.picture().canvas().pixel(x, 2); }

    // The harness must be declared before the screen, since members are built in this order and
    // the image takes the harness's form in its initializer.
    test::TToolkitHarness t;
    test::TFixtureData data;
    TImage screen{t.form, "Image2"};
    TSceneGlobals sc;
    test::TLoadLog loads;
};

TEST_F(Opening, EvenSlidesCutInWithASoundAndOddOnesWipeInOverTwelveTicks) {
    TColor before = clBlack;
    for (int n = 2; n <= 13; ++n) {
        SCOPED_TRACE("slide " + std::to_string(n));
        TTimedStep step = tick();  // the slide is read, and shown after a pause
        EXPECT_EQ(step.pauseMs, 350);
        EXPECT_EQ(step.sound, "");
        EXPECT_EQ(pixel(0), before);
        if (n % 2 == 0) {
            step = tick();
            EXPECT_EQ(step.sound, n == 12 ? "sound4.wav" : "sound3.wav");
            EXPECT_EQ(step.pauseMs, 0);
            EXPECT_EQ(pixel(0), slideColor(n));
            EXPECT_EQ(pixel(19), slideColor(n));
        } else {
            // The wipe fills stripes ten pixels apart, each w columns wide. At width 3 the pixels
            // 0, 1, 10 and 12 show the new slide while 5, 9 and 19 keep the old one. Width 0
            // changes nothing yet, and width 10 already covers everything, so the tick at 11 only
            // brings the closing pause.
            for (int w = 0; w <= 11; ++w) {
                step = tick();
                EXPECT_EQ(step.sound, "");
                for (int x : {0, 1, 5, 9, 10, 12, 19})
                    EXPECT_EQ(pixel(x), x % 10 < w ? slideColor(n) : before)
                        << "width " << w << ", x " << x;
                const bool last = w == 11;
                EXPECT_EQ(step.pauseMs, !last ? 0 : n == 13 ? 800 : 500) << "width " << w;
                EXPECT_EQ(step.finished, last && n == 13) << "width " << w;
            }
        }
        before = slideColor(n);
    }
    EXPECT_EQ(sc.openingLoad, 99);
    EXPECT_TRUE(loads.failures.empty());
}

TEST_F(Opening, ASlideThatCannotBeReadIsReportedOnceAndLeftOut) {
    for (const char* name : {"t4.dat", "t7.dat", "t13.dat"}) data.remove(name);
    std::vector<std::string> sounds;
    TTimedStep step;
    for (int ticks = 0; !step.finished && ticks < 500; ++ticks) {
        step = tick();
        // By the time a sound is returned openingPicture has moved on to the next slide, hence the
        // minus one. Slide 4 is missing from the list below because it could not be read; slide 7
        // would have been silent anyway and shows up only among the failures.
        if (!step.sound.empty())
            sounds.push_back(step.sound + " at " + std::to_string(sc.openingPicture - 1));
    }
    // The opening must finish even though its last slide, the one that normally ends it, is
    // missing.
    EXPECT_TRUE(step.finished);
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"sound3.wav at 2", "sound3.wav at 6", "sound3.wav at 8",
                                        "sound3.wav at 10", "sound4.wav at 12"}));
    ASSERT_EQ(loads.failures.size(), 3u);
    EXPECT_EQ(loads.failures[0], "ファイル " + data.path("t4.dat") + " は開けません");
    EXPECT_EQ(loads.failures[2], "ファイル " + data.path("t13.dat") + " は開けません");
    EXPECT_EQ(pixel(0), slideColor(12));  // nothing after slide 12 could be shown
}

// The whole start of the program, on the loop: logo, slides and their sounds, title.
TEST(PrePlay, TheLogoAndTheSlidesPlayIntoTheTitle) {
    TGameHarness h;
    Tmainscreen& w = h.start();
    for (int i = 0; i < 400 && h.phase() != phTitle; ++i) h.runFor(100);
    ASSERT_EQ(h.phase(), phTitle);
    // One logo sound, then one for each even slide from 2 to 12; the odd slides wipe in silently
    // and add nothing to the list.
    std::vector<std::string> expected{h.data.path("logo.wav")};
    for (int n = 2; n <= 12; n += 2)
        expected.push_back(h.data.path(n == 12 ? "sound4.wav" : "sound3.wav"));
    EXPECT_EQ(h.sounds.played, expected);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_TRUE(w.Image5.visible());
    EXPECT_TRUE(w.BGMB1.enabled());
    EXPECT_EQ(h.music.fileName(), h.data.path("bgm1.mid"));
    EXPECT_TRUE(h.settle(2000));  // the title costs nothing while it waits
    EXPECT_FALSE(w.Timer1.enabled());
}

TEST(PrePlay, AClickOnThePictureGoesStraightToTheTitle) {
    struct Case {
        const char* what;
        int slide;  // the click comes while this slide shows; 0: during the logo
        bool doubleClick;
        bool boxShown;
    };
    for (const Case& c :
         {Case{"during the logo", 0, false, true}, Case{"during the slides", 5, false, true},
          Case{"a double click during the logo", 0, true, false}}) {
        SCOPED_TRACE(c.what);
        TGameHarness h;
        Tmainscreen& w = h.start();
        h.runFor(300);
        // Steps of 10 ms stop soon after the wanted slide number is reached. For slide 0 the loop
        // ends at once and the click falls in the logo, 300 ms after the start.
        for (int i = 0; i < 2000 && w.scene.openingPicture < c.slide; ++i) h.runFor(10);
        ASSERT_NE(h.phase(), phTitle);
        const std::size_t sounds = h.sounds.played.size();
        // On the picture away from where the title's box comes.
        for (int i = 0; i < (c.doubleClick ? 2 : 1); ++i) {
            for (TInputKind kind : {TInputKind::MouseDown, TInputKind::MouseUp}) {
                // The event is given in window coordinates, so the menu bar's height is added to
                // reach row 400 of the picture. The loop does not run between the two rounds of a
                // double click, so both arrive together.
                TInputEvent e = mouseEvent(kind, w, 50, 400 + w.menuBarHeight());
                e.time = h.clock.now();
                h.app.deliver(e);
            }
        }
        h.runFor(1000);  // a click during a slide's pause waits for its end
        EXPECT_EQ(h.phase(), phTitle);
        // Reaching the title plays one empty file name, which stops the current sound. A double
        // click must add only one entry too, though it leaves the title without its box.
        ASSERT_EQ(h.sounds.played.size(), sounds + 1);
        EXPECT_EQ(h.sounds.played.back(), "");  // the logo or slide sound stops
        EXPECT_EQ(h.music.fileName(), h.data.path("bgm1.mid"));
        EXPECT_EQ(w.Image5.visible(), c.boxShown);
        EXPECT_EQ(w.openl1.visible(), c.boxShown);

        // The slides left are never shown.
        const int slide = w.scene.openingPicture;
        // The pauses of all the slides add up to 7.5 seconds (12 × 350, 5 × 500 and 800 ms), so an
        // opening still running behind the title would move the counter or add a sound in this
        // time.
        h.runFor(20000);
        EXPECT_EQ(w.scene.openingPicture, slide);
        EXPECT_EQ(h.sounds.played.size(), sounds + 1);
        EXPECT_EQ(h.errorText(), "");
    }
}

}  // namespace
}  // namespace kiri
