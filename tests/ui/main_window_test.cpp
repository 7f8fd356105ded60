/*
 * Checks the main window at three points: just after creation, after a creation that failed
 * partway, and at the title. Each test builds its own harness, whose fixture folder supplies the
 * pictures, so sizes such as the 64 pixel logo come from there and not from the shipped game.
 * Starting is a separate step, which lets a test change the folder first.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include "engine/phases.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

TEST(MainWindow, CreationResetsTheGameAndStartsTheLogo) {
    TGameHarness h;
    Tmainscreen& w = h.start();

    EXPECT_EQ(h.app.mainForm(), &w);
    EXPECT_EQ(h.app.forms().at(1), &h.game->SaveD);  // the slot dialog comes second
    EXPECT_EQ(h.game->SaveD.caption(), "SAVE&LOAD");
    EXPECT_EQ(h.game->SaveD.clientWidth(), 421);
    EXPECT_EQ(h.game->SaveD.clientHeight(), 122);
    EXPECT_FALSE(h.game->SaveD.visible());
    EXPECT_EQ(h.errorText(), "");

    EXPECT_EQ(w.caption(), "霧宮館の謎");
    EXPECT_EQ(w.clientWidth(), 640);
    EXPECT_EQ(w.clientHeight(), 480);
    EXPECT_EQ(w.color(), clBlack);
    EXPECT_EQ(w.borderStyle(), TBorderStyle::Single);
    EXPECT_EQ(w.formStyle(), TFormStyle::StayOnTop);
    EXPECT_EQ(w.menu(), &w.MainMenu1);
    EXPECT_TRUE(w.MainMenu2.items().empty());

    EXPECT_EQ(h.phase(), phLogo);
    EXPECT_EQ(h.page(), 0);
    for (std::int32_t v : w.gameState.values) EXPECT_EQ(v, 0);
    EXPECT_EQ(w.sound.globals.musicOn, 1);
    EXPECT_EQ(w.sound.globals.effectsOn, 1);
    EXPECT_EQ(w.playLayout, 0);
    EXPECT_EQ(w.dataDir, h.data.dir());
    EXPECT_EQ(w.story.wipeStep, 1);
    EXPECT_EQ(w.story.lineBytes, 52);
    EXPECT_EQ(w.story.waitIcons[2].width(), 32);
    EXPECT_EQ(w.scene.hotspotMask.width(), 64);  // the logo
    EXPECT_EQ(w.scene.animFrame1.width(), 170);
    EXPECT_TRUE(w.Timer1.enabled());  // the logo is timed work
    EXPECT_EQ(h.sounds.played, std::vector<std::string>{h.data.path("logo.wav")});

    struct Item {
        TMenuItem& item;
        bool enabled;
    };
    // A disabled item is either the choice already in force or not available yet: with music on,
    // BGMON1 is disabled and BGMOFF1 enabled, while BGMB1 waits for the title.
    for (const Item& m :
         {Item{w.BGMB1, false}, Item{w.BGMON1, false}, Item{w.BGMOFF1, true}, Item{w.ON1, false},
          Item{w.OFF1, true}, Item{w.WindowW1, false}, Item{w.Exit1, true}}) {
        SCOPED_TRACE(m.item.name());
        EXPECT_EQ(m.item.enabled(), m.enabled);
    }

    // The logo and the title fill the window; everything of play is hidden.
    EXPECT_EQ(w.Image2.boundsRect(), (TRect{0, 0, 640, 480}));
    EXPECT_TRUE(w.Image2.visible());
    EXPECT_EQ(w.Image3.width(), 640);
    EXPECT_EQ(w.Image3.height(), 480);
    for (TControl* c : std::initializer_list<TControl*>{
             &w.Image1, &w.Image3, &w.Image4, &w.Image5, &w.imageact, &w.Imagelook, &w.Imageget,
             &w.Imagehit, &w.Imageask, &w.Imageitem, &w.PaintBox1, &w.openl1, &w.Edit1})
        EXPECT_FALSE(c->visible()) << c->name();
    for (const auto& icon : w.inv) EXPECT_FALSE(icon->visible()) << icon->name();
    // Icons are named from 1 and stored from 0, so inv[17] is inv18.
    EXPECT_EQ(w.inv[17]->name(), "inv18");
    EXPECT_EQ(w.inv[17]->boundsRect(), (TRect{592, 400, 624, 432}));
    EXPECT_EQ(w.inv[1]->hint, "刃こぼれしているナイフ");
    EXPECT_TRUE(w.inv[1]->showHint);
    EXPECT_EQ(w.Edit1.color(), rgb(0x14, 0x14, 0x14));
    EXPECT_EQ(w.Image4.picture().canvas().pixel(240, 48), clBlack);
}

TEST(MainWindow, APictureMissingAtCreationStopsItThereWithThePlatformsError) {
    TGameHarness h;
    // Has to come before start(), as creation reads the picture.
    h.data.remove("act.bmp");
    Tmainscreen& w = h.start();
    EXPECT_EQ(h.errorText(), "ファイル " + h.data.path("act.bmp") + " は開けません");
    // The window opens; the steps before the failure are done, the later ones not.
    EXPECT_TRUE(w.visible());
    // These show where creation stopped: the line length was set before act.bmp was opened, while
    // the waiting icons and the logo's sound would have come after it.
    EXPECT_EQ(w.story.lineBytes, 52);
    EXPECT_TRUE(w.story.waitIcons[0].empty());
    EXPECT_TRUE(h.sounds.played.empty());
}

TEST(MainWindow, TheTitleWaitsWithoutWakingTheLoopAndExitEndsTheProgram) {
    TGameHarness h;
    Tmainscreen& w = h.startAtTitle();
    EXPECT_EQ(h.phase(), phTitle);
    EXPECT_TRUE(w.openl1.visible());
    EXPECT_TRUE(w.BGMB1.enabled());
    EXPECT_FALSE(w.save.enabled());
    EXPECT_FALSE(w.Timer1.enabled());
    // No deadline at all, with Timer1 off, means the loop can sleep until input comes.
    EXPECT_FALSE(h.app.nextDeadline().has_value());

    ASSERT_TRUE(h.app.chooseMenuItem(w.Exit1));
    EXPECT_TRUE(h.app.terminated());
}

}  // namespace
}  // namespace kiri
