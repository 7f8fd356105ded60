/*
 * Ticks the looping idle animations over flat-coloured pictures and reads back single pixels, so
 * the colour found tells which source was drawn last. The expected cycle is worked out separately
 * and compared with two real cycles for each of three kinds. The state lives in a TSceneGlobals,
 * where activeAnim chooses the kind and animTick counts through the cycle. A last test runs the
 * whole game and watches Timer1 follow activeAnim when a page is entered.
 */
#include "scene/idle_animation.h"

#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/toolkit_harness.h"
#include "scene/scene_fixture.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::fill;
using test::filled;

constexpr TColor kUntouched = rgb(1, 2, 3);
constexpr TColor kScene = rgb(10, 20, 30);
constexpr TColor kPortrait = rgb(40, 50, 60);
constexpr TColor kFrame1 = rgb(70, 80, 90);
constexpr TColor kFrame2 = rgb(100, 110, 120);

// What shows inside the animated rectangle after each tick of a 100-tick cycle.
std::vector<TColor> expectedCycle(TColor restored) {
    std::vector<TColor> shown;
    // This start value never reaches the result, because tick 1 already restores. A colour holds
    // until the next listed tick: ticks 20 to 23 give frame 1, frame 2, frame 1 and restored, and
    // the restore at 48 lasts through tick 100.
    TColor now = kUntouched;
    for (int tick = 1; tick <= 100; ++tick) {
        for (int t : {1, 23, 43, 48})
            if (tick == t) now = restored;
        for (int t : {20, 22, 40, 42, 45, 47})
            if (tick == t) now = kFrame1;
        for (int t : {21, 41, 46})
            if (tick == t) now = kFrame2;
        shown.push_back(now);
    }
    return shown;
}

TEST(IdleAnimation, EachKindPlaysItsFramesOnTheScheduleInItsRectangle) {
    struct Case {
        const char* what;
        int kind;
        TRect target;
        bool wholeScene;  // the restore puts back the whole scene, not only the rectangle
    };
    const Case cases[] = {
        {"scene 6", 1, {128, 72, 297, 161}, true},
        {"portrait 25", 2, {184, 152, 305, 217}, false},
        {"portrait 19", 3, {160, 128, 273, 185}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TToolkitHarness t;
        TImage image1(t.form, "Image1");
        TImage image3(t.form, "Image3");
        for (TImage* image : {&image1, &image3}) image->setBounds(0, 0, 480, 360);
        fill(image1.canvas(), 480, 360, kUntouched);
        // The two portrait kinds are restored from Image3 and scene 6 from sceneCopy, so a restore
        // from the wrong source shows in the colour.
        fill(image3.canvas(), 480, 360, kPortrait);
        TSceneGlobals sc;
        sc.sceneCopy = filled(480, 360, kScene);
        sc.animFrame1 = filled(170, 90, kFrame1);
        sc.animFrame2 = filled(170, 90, kFrame2);
        sc.activeAnim = c.kind;
        const TColor restored = c.wholeScene ? kScene : kPortrait;
        const TCanvas& shown = image1.picture().canvas();

        std::vector<TColor> inside;
        for (int tick = 1; tick <= 200; ++tick) {
            animationTick(sc, image1, image3);
            // The right and bottom edges are exclusive: this is the last pixel inside the
            // rectangle, and the checks at right and at bottom read the first ones outside.
            inside.push_back(shown.pixel(c.target.right - 1, c.target.bottom - 1));
            EXPECT_EQ(shown.pixel(c.target.left, c.target.top), inside.back());
            // The frames cover the rectangle and nothing beside it.
            const TColor beside = c.wholeScene ? kScene : kUntouched;
            EXPECT_EQ(shown.pixel(c.target.right, c.target.top), beside);
            EXPECT_EQ(shown.pixel(c.target.left, c.target.bottom), beside);
        }
        std::vector<TColor> expected = expectedCycle(restored);
        expected.insert(expected.end(), expected.begin(), expected.end());  // and again
        EXPECT_EQ(inside, expected);
        // Two hundred ticks are two full cycles, so the counter has wrapped to 0.
        EXPECT_EQ(sc.animTick, 0);
    }
}

TEST(IdleAnimation, NothingRunsWithoutAnActiveKind) {
    test::TToolkitHarness t;
    TImage image1(t.form, "Image1");
    TImage image3(t.form, "Image3");
    image1.setBounds(0, 0, 480, 360);
    fill(image1.canvas(), 480, 360, kUntouched);
    TSceneGlobals sc;
    sc.sceneCopy = filled(480, 360, kScene);
    sc.pendingAnim = 1;  // prepared, not started
    // Thirty ticks pass the restore at tick 1 and the frames at 20 to 22, and the pixel read below
    // lies inside the rectangle of kind 1, so an animation started by pendingAnim alone would be
    // seen.
    for (int tick = 0; tick < 30; ++tick) animationTick(sc, image1, image3);
    EXPECT_EQ(sc.animTick, 0);
    EXPECT_EQ(image1.picture().canvas().pixel(200, 100), kUntouched);
}

// Timer1 runs for an animation in free play, and rests again once it is stopped.
TEST(IdleAnimation, TheTimerRunsOnlyWhileAnAnimationPlays) {
    test::TGameHarness h;
    Tmainscreen& w = h.startAtTitle();
    h.story.page(40).room = 1;
    h.w().playLayout = 1;
    h.enter(40);
    h.runFor(500);
    ASSERT_EQ(h.phase(), phIdle);
    EXPECT_FALSE(w.Timer1.enabled());

    w.scene.sceneCopy = filled(480, 360, kScene);
    w.scene.activeAnim = 1;
    h.enter(40);  // any handler lets the timer follow the work
    h.runFor(300);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_GT(w.scene.animTick, 10);
    // The corner lies outside the rectangle of kind 1 and has the scene's colour because that kind
    // restores the whole scene.
    EXPECT_EQ(w.Image1.picture().canvas().pixel(0, 0), kScene);

    w.scene.activeAnim = 0;
    h.enter(40);
    EXPECT_TRUE(h.settle(1000));
    EXPECT_FALSE(w.Timer1.enabled());
}

}  // namespace
}  // namespace kiri
