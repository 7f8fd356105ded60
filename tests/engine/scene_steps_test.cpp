/*
 * Plays pages through the harness and checks, tick by tick, how scenes and portraits replace each
 * other on screen. A test writes picture packs and page rows first, since the packs are read
 * during the transition, then enters a page, runs a counted number of ticks and reads phases,
 * pixels and globals. The fixture prepares page 40 with a red scene and page 41 with a green one,
 * and many tests start by playing page 40 to free play so that red is the known old scene. The
 * tick counts depend on the wipe's length: ten steps to black, one to load, ten to draw the new
 * scene and one to finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/phases.h"
#include "platform/bmp_codec.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TBytes;
using test::TGameHarness;

// Trigger fields of a row; every row has a (possibly empty) text.
struct TRow {
    // A test names only the fields it needs. Zeros leave out the portrait and the scene, and a
    // nextPage of 0 lets the page end in free play, which playIn requires.
    int nextPage = 0, room = 1, portrait = 0, scene = 0;
};

// A scene-sized picture of one colour, with a rectangle of another.
TBytes picture(TColor ground, const TRect& r = {}, TColor color = clBlack) {
    // The ground goes down first because the rectangle is painted over it. The default empty
    // rectangle paints nothing, which leaves a picture of one colour.
    TBitmap b(480, 360);
    b.canvas().brush.color = ground;
    b.canvas().fillRect({0, 0, 480, 360});
    b.canvas().brush.color = color;
    b.canvas().fillRect(r);
    return encodeBmp24(b);
}

// A portrait pack: a figure of one colour filling `r`.
TBytes portraitPack(const TRect& r, TColor color, std::vector<TBytes> frames = {}) {
    // The first entry marks the figure's place in white on black, and the second holds the figure
    // itself on white. Animation frames follow from the third entry on; a portrait that needs them
    // fails to load from a pack without them.
    std::vector<TBytes> entries{picture(clBlack, r, clWhite), picture(clWhite, r, color)};
    entries.insert(entries.end(), frames.begin(), frames.end());
    return test::packFile(entries);
}

class SceneSteps : public ::testing::Test {
protected:
    SceneSteps() {
        h.startAtTitle();
        // The two masks differ slightly, rgb(1, 0, 0) and rgb(2, 0, 0), so that a test can tell
        // from hotspotMask which scene was loaded last.
        writeScene(4, clRed, rgb(1, 0, 0));
        writeScene(5, clGreen, rgb(2, 0, 0));
        setRow(40, {.scene = 4});
        setRow(41, {.scene = 5});
    }
    // Overwrites all four fields, so one left out of `r` returns to its default instead of keeping
    // the value of an earlier case. The record's other fields are not touched.
    void setRow(int n, const TRow& r) {
        TPageRecord& p = h.story.page(n);
        p.nextPage = r.nextPage;
        p.room = r.room;
        p.portrait = r.portrait;
        p.scene = r.scene;
    }
    // The order of entries matters: the mask comes first and ends up in hotspotMask, the visible
    // picture comes second and ends up in Image2.
    void writeScene(int n, TColor color, TColor mask = clBlack) const {
        h.data.write("pic" + std::to_string(n) + ".dat",
                     test::packFile({picture(mask), picture(color)}));
    }
    // One tick of the loop: one idle call.
    void tick() { h.runFor(15.625); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // Enters page n and plays it to free play.
    void playIn(int n) {
        // A failed ASSERT returns from this helper only, so the calling test still runs on and may
        // report further failures that follow from the first.
        h.enter(n);
        ASSERT_TRUE(h.settle(2000));
        ASSERT_EQ(h.phase(), phIdle);
    }
    TColor shown(int x, int y) { return h.w().Image1.picture().canvas().pixel(x, y); }
    TGameHarness h;
};

TEST_F(SceneSteps, BlindsWipeTheOldSceneToBlackAndTheNewOneIn) {
    playIn(40);
    EXPECT_EQ(shown(0, 0), clRed);
    h.enter(41);
    // Each tick blackens one more column in every strip ten pixels wide. After three ticks columns
    // 0 to 2 of a strip are black, so x = 12 is black while x = 13 is still red.
    ticks(3);
    EXPECT_EQ(h.phase(), phSceneOut);
    for (int x : {0, 2, 10, 12, 472}) EXPECT_EQ(shown(x, 359), clBlack) << x;
    for (int x : {3, 9, 13, 479}) EXPECT_EQ(shown(x, 0), clRed) << x;
    ticks(7);
    EXPECT_EQ(h.phase(), phSceneOut);
    EXPECT_EQ(shown(9, 0), clBlack);
    EXPECT_EQ(shown(479, 359), clBlack);

    tick();  // the load
    // Image2 and the mask already hold the new scene here, but Image1 stays black until the wipe
    // in begins on the next tick.
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_EQ(h.w().Image2.picture().canvas().pixel(0, 0), clGreen);
    EXPECT_EQ(h.w().scene.hotspotMask.canvas().pixel(0, 0), rgb(2, 0, 0));
    EXPECT_EQ(shown(0, 0), clBlack);
    // Four steps bring in columns 0 to 3 of each strip, so x = 473 is green and 474 still black.
    ticks(4);
    for (int x : {0, 3, 473}) EXPECT_EQ(shown(x, 0), clGreen) << x;
    for (int x : {4, 9, 474}) EXPECT_EQ(shown(x, 359), clBlack) << x;
    ticks(6);
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_EQ(shown(9, 0), clGreen);
    EXPECT_EQ(shown(479, 359), clGreen);
    // The tenth column does not end the phase; this further tick does, and it puts wipeStep back
    // to 1 for the next wipe.
    tick();
    EXPECT_EQ(h.phase(), phTyping);
    EXPECT_EQ(h.s().wipeStep, 1);
}

TEST_F(SceneSteps, WithEffectsOffEachTransitionIsOneCopy) {
    h.data.write("cha1.dat", portraitPack({50, 50, 150, 150}, clBlue));
    setRow(42, {.portrait = 1, .scene = 5});
    playIn(40);
    h.app.chooseMenuItem(h.w().OFF1);
    h.enter(42);
    // A single tick now both blackens the old scene and loads the new one. The second tick copies
    // the whole scene and the third the portrait, so three ticks do the work of two full wipes and
    // a portrait transition.
    tick();
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_EQ(shown(479, 359), clBlack);
    tick();
    EXPECT_EQ(h.phase(), phPortraitIn);
    EXPECT_EQ(shown(0, 0), clGreen);
    tick();
    EXPECT_EQ(h.phase(), phTyping);
    EXPECT_EQ(shown(0, 0), clGreen);
    EXPECT_EQ(shown(100, 100), clBlue);
}

TEST_F(SceneSteps, SwitchingEffectsOffFinishesARunningWipeAtTheNextStep) {
    playIn(40);
    h.enter(41);
    ticks(3);
    h.app.chooseMenuItem(h.w().OFF1);
    // Only columns 0 to 2 of each strip were black before this tick. It blackens the rest and
    // loads as well, which is why x = 9 is black and the phase is already phSceneIn.
    tick();
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_EQ(shown(9, 0), clBlack);
    tick();
    EXPECT_EQ(h.phase(), phTyping);
    EXPECT_EQ(shown(9, 0), clGreen);
}

TEST_F(SceneSteps, AnItemJustTakenShowsAsTheNewSceneWipesInOverTheOld) {
    struct Case {
        int pendingItem;
        int icon;  // the icon shown, 0 none
    };
    // Items 3, 18 and 1 show their icon at the load, while the other numbers show none. In all
    // cases the black-out is skipped and pendingItem is cleared. Icons 8 and 16 are instead
    // revealed by a click on their own pages, as a later test checks.
    const Case cases[] = {{3, 3}, {18, 18}, {1, 1}, {8, 0}, {16, 0}, {2, 0}, {30, 0}, {999, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pendingItem);
        // Page 40 brings the red scene back after the previous case, and hiding the icons removes
        // the one that case may have shown.
        playIn(40);
        for (const auto& icon : h.w().inv) icon->hide();
        h.s().pendingItem = c.pendingItem;
        h.enter(41);
        tick();
        EXPECT_EQ(h.phase(), phSceneIn);
        EXPECT_EQ(h.s().wipeStep, 1);
        EXPECT_EQ(h.s().pendingItem, 0);
        EXPECT_EQ(shown(0, 0), clRed);  // no black-out
        for (int i = 1; i <= kItemCount; ++i)
            EXPECT_EQ(h.w().inv[static_cast<std::size_t>(i - 1)]->visible(), i == c.icon) << i;
        tick();
        EXPECT_EQ(shown(0, 0), clGreen);
    }
}

TEST_F(SceneSteps, CodePuzzleControlsComeWithTheirRoomAndGoWhenLeftOrFinished) {
    h.data.write("cha1.dat", portraitPack({50, 50, 150, 150}, clBlue));
    struct Case {
        const char* what;
        int flag17, flag22;
        int room;
        bool portraitOnly;  // a page with a portrait and no scene
        bool shownBefore;
        bool shown1, shown2;  // the controls of puzzles 1 and 2 afterwards
        int flag17After, flag22After;
    };
    // A flag of 1 means the puzzle is running, 2 that it is finished. A scene in room 22 or 37
    // brings the controls of puzzle 1 or 2, and a scene in room 11 or 31 takes them away; a
    // portrait alone does neither. A finished puzzle loses its controls with a scene or a
    // portrait, and its flag drops from 2 to 0.
    const Case cases[] = {
        {"puzzle 1 comes with room 22", 1, 0, 22, false, false, true, false, 1, 0},
        {"puzzle 1 needs its room", 1, 0, 5, false, false, false, false, 1, 0},
        {"puzzle 1 stays in another room", 1, 0, 5, false, true, true, true, 1, 0},
        {"puzzle 1 goes in room 11", 1, 0, 11, false, true, false, true, 1, 0},
        {"puzzle 1 idle stays away", 0, 0, 22, false, false, false, false, 0, 0},
        {"finished puzzle 1 goes", 2, 0, 22, false, true, false, true, 0, 0},
        {"finished puzzle 1 goes with a portrait", 2, 0, 5, true, true, false, true, 0, 0},
        {"a portrait in room 11 leaves puzzle 1", 1, 0, 11, true, true, true, true, 1, 0},
        {"puzzle 2 comes with room 37", 0, 1, 37, false, false, false, true, 0, 1},
        {"puzzle 2 goes in room 31", 0, 1, 31, false, true, true, false, 0, 1},
        {"finished puzzle 2 goes", 0, 2, 37, false, true, true, false, 0, 0},
        {"finished puzzle 2 goes with a portrait", 0, 2, 5, true, true, true, false, 0, 0},
    };
    Tmainscreen& w = h.w();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRow(50, c.portraitOnly ? TRow{.room = c.room, .portrait = 1}
                                  : TRow{.room = c.room, .scene = 5});
        w.gameState.flag(17) = c.flag17;
        w.gameState.flag(22) = c.flag22;
        // All four controls start in the same state, so any difference between the two puzzles
        // afterwards comes from the page just played.
        for (TControl* control :
             std::initializer_list<TControl*>{&w.Labelpc, &w.Edit1, &w.Label4, &w.Edit2})
            control->setVisible(c.shownBefore);
        playIn(50);
        EXPECT_EQ(w.Labelpc.visible(), c.shown1);
        EXPECT_EQ(w.Edit1.visible(), c.shown1);
        EXPECT_EQ(w.Label4.visible(), c.shown1);
        EXPECT_EQ(w.Edit2.visible(), c.shown2);
        EXPECT_EQ(w.gameState.flag(17), c.flag17After);
        EXPECT_EQ(w.gameState.flag(22), c.flag22After);
        // Focus is compared only where the controls began hidden, because there a box that appears
        // must also receive the focus.
        if (!c.shownBefore) {
            EXPECT_EQ(w.Edit1.focused(), c.shown1);
            EXPECT_EQ(w.Edit2.focused(), c.shown2);
        }
    }

    // The answer box comes only once the room has wiped in.
    w.Edit2.hide();
    w.gameState.flag(22) = 1;
    setRow(50, {.room = 37, .scene = 5});
    h.enter(50);
    // Ten ticks to black, one for the load and ten columns in make 21, so the new scene is fully
    // drawn but its phase has not ended. The 22nd tick ends it and shows the box.
    ticks(21);
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_FALSE(w.Edit2.visible());
    tick();
    EXPECT_TRUE(w.Edit2.visible());
}

TEST_F(SceneSteps, Scene99GoesBackToTheSavedPageWithoutLoadingAnything) {
    h.data.write("cha1.dat", portraitPack({50, 50, 150, 150}, clBlue));
    setRow(50, {.nextPage = 51, .portrait = 1});
    // Page 51 is only a way back: its scene number 99 sends the player to savedPage, so the click
    // on page 50 ends on page 40 and not on 51.
    setRow(51, {.scene = 99});
    playIn(40);
    h.s().savedPage = 40;  // as the room rules leave it when the player acts
    h.enter(50);
    h.runFor(1000);
    ASSERT_EQ(h.phase(), phWaitClick);
    EXPECT_EQ(shown(100, 100), clBlue);
    h.click(h.w().Image4);
    ASSERT_TRUE(h.settle(2000));
    EXPECT_EQ(h.page(), 40);
    EXPECT_EQ(h.phase(), phIdle);
    EXPECT_EQ(h.errorText(), "");       // there is no pic99.dat to open
    EXPECT_EQ(shown(100, 100), clRed);  // the scene again, without the portrait
    EXPECT_EQ(h.w().scene.hotspotMask.canvas().pixel(100, 100), rgb(1, 0, 0));
}

TEST_F(SceneSteps, Scene6ArmsItsAnimationWithTheFramesOfItsDetail) {
    const TRect detail{128, 72, 297, 161};
    // Entries three and four are the animation frames. Their blue surroundings would show up in
    // the pixel checks if the detail were cut from the wrong place.
    h.data.write("pic6.dat", test::packFile({picture(clBlack), picture(clYellow),
                                             picture(clBlue, detail, clRed),
                                             picture(clBlue, detail, clGreen)}));
    setRow(46, {.scene = 6});
    TSceneGlobals& sc = h.w().scene;
    h.enter(46);
    // Ten ticks to black and one for the load. The animation is only pending at this point and
    // becomes active when the wipe in has ended, eleven ticks later.
    ticks(11);
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_EQ(sc.pendingAnim, 1);
    EXPECT_EQ(sc.activeAnim, 0);
    EXPECT_EQ(sc.animTick, 0);
    for (auto [frame, color] :
         {std::pair{&sc.animFrame1, clRed}, std::pair{&sc.animFrame2, clGreen}}) {
        EXPECT_EQ(frame->canvas().pixel(0, 0), color);
        // The detail's right and bottom edges are exclusive: 297 - 128 = 169 wide and 161 - 72 =
        // 89 high, so (168, 88) is the last pixel inside.
        EXPECT_EQ(frame->canvas().pixel(168, 88), color);
        EXPECT_EQ(frame->canvas().pixel(169, 89), clWhite);  // outside the detail
    }
    ticks(11);
    EXPECT_EQ(sc.activeAnim, 1);
    EXPECT_TRUE(h.w().Timer1.enabled());

    // The next scene stops it.
    h.enter(41);
    ticks(11);
    EXPECT_EQ(h.phase(), phSceneIn);
    EXPECT_EQ(sc.pendingAnim, 0);
    EXPECT_EQ(sc.activeAnim, 0);
}

TEST_F(SceneSteps, ASceneThatFailsHalfwayLeavesThePreviousSceneWhole) {
    // Scene 6 needs four entries; this pack has two.
    h.data.write("pic6.dat", test::packFile({picture(rgb(6, 0, 0)), picture(clYellow)}));
    setRow(46, {.scene = 6});
    playIn(40);
    h.enter(46);
    h.runFor(1000);
    EXPECT_EQ(h.errorText(), "ストリームからの読み込みエラー");
    h.app.answerBox(TModalResult::Ok);
    ASSERT_TRUE(h.settle(2000));
    EXPECT_EQ(h.phase(), phIdle);
    EXPECT_EQ(h.app.openBox(), nullptr);
    // The load comes after the wipe to black, so the red scene has been put back on screen. The
    // copy, the mask and pendingAnim show that the entries the pack does have replaced nothing.
    EXPECT_EQ(shown(0, 0), clRed);
    EXPECT_EQ(h.w().scene.sceneCopy.canvas().pixel(0, 0), clRed);
    EXPECT_EQ(h.w().scene.hotspotMask.canvas().pixel(0, 0), rgb(1, 0, 0));
    EXPECT_EQ(h.w().scene.pendingAnim, 0);
}

TEST_F(SceneSteps, TheBedroomShowsTheBatteryUntilItsIconIsInTheGrid) {
    writeScene(10, clRed);
    writeScene(35, clGreen);
    setRow(355, {.room = 10, .scene = 10});
    setRow(356, {.room = 10, .scene = 10});
    h.w().gameState.flag(13) = 1;
    h.w().inv[7]->show();
    // Both rows name scene 10, but page 356 shows scene 35 while inv[7], the icon of item 8, is
    // visible. Page 355 keeps scene 10 even with the icon shown, and page 356 returns to it once
    // the icon is hidden.
    playIn(355);
    EXPECT_EQ(shown(0, 0), clRed);
    playIn(356);
    EXPECT_EQ(shown(0, 0), clGreen);
    h.w().inv[7]->hide();
    playIn(356);
    EXPECT_EQ(shown(0, 0), clRed);
}

TEST_F(SceneSteps, AnimatedPortraitsCutTheirDetailIntoTheFrames) {
    struct Case {
        int portrait;
        TRect detail;
        int kind;
    };
    const Case cases[] = {{19, {160, 128, 273, 185}, 3}, {25, {184, 152, 305, 217}, 2}};
    TSceneGlobals& sc = h.w().scene;
    playIn(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portrait);
        h.data.write("cha" + std::to_string(c.portrait) + ".dat",
                     portraitPack({0, 0, 10, 10}, clBlue,
                                  {picture(clBlue, c.detail, clYellow),
                                   picture(clBlue, c.detail, clGreen)}));
        setRow(60, {.portrait = c.portrait});
        // The previous case leaves its animation active, so it is cleared here. The 7 in animTick
        // makes the later check for 0 prove that loading the portrait resets it.
        sc.pendingAnim = sc.activeAnim = 0;
        sc.animTick = 7;
        h.enter(60);
        // With no scene to wipe, the portrait is loaded on entry, before a single tick has run.
        EXPECT_EQ(h.phase(), phPortraitIn);
        EXPECT_EQ(sc.pendingAnim, c.kind);
        EXPECT_EQ(sc.animTick, 0);
        const int w = c.detail.width();
        const int ht = c.detail.height();
        for (auto [frame, color] :
             {std::pair{&sc.animFrame1, clYellow}, std::pair{&sc.animFrame2, clGreen}}) {
            // For portrait 19 the detail is 273 - 160 = 113 by 185 - 128 = 57 pixels, so (112, 56)
            // still has the frame's colour and (113, 57) is white.
            EXPECT_EQ(frame->canvas().pixel(0, 0), color);
            EXPECT_EQ(frame->canvas().pixel(w - 1, ht - 1), color);
            EXPECT_EQ(frame->canvas().pixel(w, ht), clWhite);  // outside this detail
        }
        ticks(11);
        EXPECT_EQ(sc.activeAnim, c.kind);
    }
}

TEST_F(SceneSteps, APortraitThatCannotLoadIsSkippedAndChangesNothing) {
    h.data.write("cha1.dat", portraitPack({50, 50, 150, 150}, clBlue));
    h.data.write("cha19.dat", portraitPack({200, 200, 300, 300}, clGreen));  // no frames
    setRow(60, {.nextPage = 61, .portrait = 1});
    setRow(61, {.portrait = 19});
    TSceneGlobals& sc = h.w().scene;
    playIn(40);
    h.enter(60);
    h.runFor(1000);
    ASSERT_EQ(h.phase(), phWaitClick);
    // Both copies are taken before the click, because the click enters page 61 and its portrait is
    // loaded, and fails, at once.
    const TBitmap composed = h.w().Image3.picture();
    const TBitmap frame = sc.animFrame1;
    h.click(h.w().Image4);
    EXPECT_EQ(h.errorText(), "ストリームからの読み込みエラー");
    h.app.answerBox(TModalResult::Ok);
    ASSERT_TRUE(h.settle(2000));
    EXPECT_EQ(h.page(), 61);
    EXPECT_EQ(h.phase(), phIdle);
    EXPECT_TRUE(samePixels(h.w().Image3.picture(), composed));
    EXPECT_TRUE(samePixels(sc.animFrame1, frame));
    EXPECT_EQ(sc.pendingAnim, 0);
    EXPECT_EQ(shown(100, 100), clBlue);  // the page before's portrait stays
    EXPECT_EQ(shown(250, 250), clRed);
}

TEST_F(SceneSteps, EachPortraitIsLaidOverTheSceneAlone) {
    h.data.write("cha1.dat", portraitPack({50, 50, 150, 150}, clBlue));
    h.data.write("cha2.dat", portraitPack({200, 200, 300, 300}, clGreen));
    setRow(60, {.nextPage = 61, .portrait = 1});
    setRow(61, {.portrait = 2});
    playIn(40);
    h.enter(60);
    h.runFor(1000);
    EXPECT_EQ(shown(100, 100), clBlue);
    h.click(h.w().Image4);
    ASSERT_TRUE(h.settle(2000));
    // Page 61 has no scene of its own, so the red one stays. The first portrait's place is red
    // again because the second is composed with the scene and not with the picture on screen.
    EXPECT_EQ(shown(100, 100), clRed);
    EXPECT_EQ(shown(250, 250), clGreen);
}

TEST_F(SceneSteps, TheWaitIconBlinksAndTheClickRevealsTheItemsOfTwoPages) {
    TStoryGlobals& s = h.s();
    const TColor frames[] = {rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3)};
    for (std::size_t i = 0; i < 3; ++i) {
        s.waitIcons[i] = TBitmap(32, 32);
        s.waitIcons[i].canvas().brush.color = frames[i];
        s.waitIcons[i].canvas().fillRect({0, 0, 32, 32});
    }
    s.waitFrame = 0;
    // One round takes eight calls: two for the first icon, two for the second and four for the
    // third. The ninth call starts again with the first.
    const int seen[] = {1, 1, 2, 2, 3, 3, 3, 3, 1};
    for (int frame : seen) {
        h.w().engine.waitClickStep();
        EXPECT_EQ(h.w().PaintBox1.canvas().pixel(31, 31), frames[frame - 1]);
    }

    struct Case {
        int page;
        int icon;
    };
    // The click that leaves page 346 reveals icon 8 and the one that leaves page 79 reveals icon
    // 16; page 80 stands for a page that reveals none. The icons are checked with no tick after
    // the click, so the reveal belongs to the click itself.
    for (const Case& c : {Case{346, 8}, Case{79, 16}, Case{80, 0}}) {
        SCOPED_TRACE(c.page);
        setRow(c.page, {.nextPage = 41});
        for (const auto& icon : h.w().inv) icon->hide();
        h.enter(c.page);
        h.runFor(200);
        ASSERT_EQ(h.phase(), phWaitClick);
        h.click(h.w().Image4);
        EXPECT_EQ(h.page(), 41);
        for (int i = 1; i <= kItemCount; ++i)
            EXPECT_EQ(h.w().inv[static_cast<std::size_t>(i - 1)]->visible(), i == c.icon) << i;
    }
}

}  // namespace
}  // namespace kiri
