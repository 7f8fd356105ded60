#include <gtest/gtest.h>

#include "engine/phases.h"
#include "platform/errors.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

// Trigger fields of a row: speaker, nextPage, room, portrait, music, sound, voice, scene.
struct TRow {
    int speaker = 0, nextPage = 0, room = 0, portrait = 0, music = 0, sound = 0, voice = 0,
        scene = 0;
    bool text = true;  // messageNo > 0
};

class PageEntry : public ::testing::Test {
protected:
    PageEntry() {
        // A portrait pack: a red square, its silhouette white on black.
        h.data.write("cha1.dat", test::packFile({test::bmpFile(480, 360, clBlack, clWhite),
                                                 test::bmpFile(480, 360, clWhite, clRed)}));
        h.startAtTitle();
    }
    void setRow(int n, const TRow& r) {
        TPageRecord& p = h.story.page(n);
        p = {n,          r.text ? n : 0, r.speaker, r.nextPage, r.room,
             r.portrait, r.music,        r.sound,   r.voice,    r.scene};
    }
    TGameHarness h;
};

TEST_F(PageEntry, EachRuleFiresOnlyAfterTheStepBeforeIt) {
    const TRow all{1, 7, 1, 1, 3, 2, 101, 4};
    struct Case {
        const char* what;
        TRow row;
        int from;  // the phase that just finished
        int to;
    };
    const Case cases[] = {
        {"a new scene comes first", all, phIdle, phSceneOut},
        {"a new scene only for a page just entered", {.scene = 4}, phSceneIn, phTyping},
        {"the portrait after the scene", all, phSceneIn, phPortraitIn},
        {"the effect after the portrait", all, phPortraitIn, phSound},
        {"the music after the effect", all, phSound, phMusic},
        {"the speaker's tag after the music", all, phMusic, phSpeaker},
        {"the voice after the tag", all, phSpeaker, phVoice},
        {"the text after the voice", all, phVoice, phTyping},
        {"the wait after the text", all, phTyping, phWaitClick},
        {"the wait after the text shown whole", all, phShowAll, phWaitClick},
        {"free play after the text", {.room = 1}, phShowAll, phIdle},
        {"a page with no trigger", {.text = false}, phIdle, phIdle},
        {"the text of a row with nothing else", {}, phIdle, phTyping},
        {"the wait at once without text", {.nextPage = 9, .text = false}, phIdle, phWaitClick},
        {"the title is left alone", {.nextPage = 9}, phTitle, phTitle},
        {"the ending is left alone", {.nextPage = 9}, phEndingDone, phEndingDone},
    };
    h.w().playLayout = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRow(30, c.row);
        h.page() = 30;
        h.phase() = c.from;
        h.w().engine.enterPage();
        EXPECT_EQ(h.phase(), c.to);
    }
}

TEST_F(PageEntry, TheStepsPrepareWhatFollowsThem) {
    h.w().playLayout = 1;
    setRow(30, {.speaker = 2, .nextPage = 31});
    h.page() = 30;
    h.s().penX = h.s().penY = 99;
    h.phase() = phMusic;
    h.w().engine.enterPage();
    EXPECT_EQ(h.phase(), phSpeaker);
    EXPECT_EQ(h.s().penX, 5);
    EXPECT_EQ(h.s().penY, 5);

    h.s().waitFrame = 5;
    h.phase() = phTyping;
    h.w().engine.enterPage();
    EXPECT_EQ(h.phase(), phWaitClick);
    EXPECT_EQ(h.s().waitFrame, 0);

    // The portrait is laid over the scene buffer as the phase moves to 3.
    setRow(32, {.portrait = 1});
    h.page() = 32;
    h.phase() = phSceneIn;
    h.w().engine.enterPage();
    EXPECT_EQ(h.phase(), phPortraitIn);
    EXPECT_EQ(h.w().Image3.picture().canvas().pixel(100, 100), clRed);
}

TEST_F(PageEntry, APagePlaysItsStepsInOrderAndWaitsForTheClick) {
    setRow(40, {.speaker = 1,
                .nextPage = 41,
                .room = 1,
                .portrait = 1,
                .sound = 2,
                .voice = 101,
                .scene = 4});
    h.story.text(40, "\x82\xa0\x82\xa2");  // two characters
    setRow(41, {.room = 1});
    h.data.write("pic4.dat", test::packFile({test::bmpFile(480, 360, clBlack),
                                             test::bmpFile(480, 360, clGreen)}));
    h.data.write("v101.wav", {});
    std::vector<int> seen;
    h.enter(40);
    // The wipes take eleven steps each; every other step one.
    for (int i = 0; i < 80 && h.phase() != phWaitClick; ++i) {
        if (seen.empty() || seen.back() != h.phase()) seen.push_back(h.phase());
        h.runFor(15.625);
    }
    EXPECT_EQ(seen, (std::vector<int>{phSceneOut, phSceneIn, phPortraitIn, phSound, phSpeaker,
                                      phVoice, phTyping}));
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(h.sounds.played.back(), h.data.path("v101.wav"));
    EXPECT_EQ(h.w().Image1.picture().canvas().pixel(5, 5), clGreen);    // the scene, then
    EXPECT_EQ(h.w().Image1.picture().canvas().pixel(100, 100), clRed);  // the figure over it
    EXPECT_TRUE(h.w().Image1.visible());  // the first page set up the play layout
    EXPECT_FALSE(h.w().Image2.visible());
    EXPECT_EQ(h.w().Image2.width(), 480);
    EXPECT_EQ(h.w().playLayout, 1);
    EXPECT_FALSE(h.w().save.enabled());

    // The wait icon blinks behind the text until the click leads on.
    h.runFor(15.625);
    EXPECT_TRUE(h.w().PaintBox1.visible());
    EXPECT_EQ(h.w().PaintBox1.left(), 8 + 5 + 2 * 18 + 5);
    h.click(h.w().Image4);
    EXPECT_EQ(h.page(), 41);
    EXPECT_FALSE(h.w().PaintBox1.visible());
    EXPECT_EQ(h.sounds.played.back(), h.data.path("sound00.wav"));  // the voice is cut off
    EXPECT_TRUE(h.settle());
    EXPECT_EQ(h.phase(), phIdle);
    EXPECT_TRUE(h.w().save.enabled());
    EXPECT_FALSE(h.w().Timer1.enabled());
}

TEST_F(PageEntry, ALoadResumesAtTheHubPageOfTheLoadedRoom) {
    struct Case {
        int room;
        bool item2, flag18;
        int page;  // where the game resumes
    };
    const Case cases[] = {
        {2, false, false, 41},  {2, true, false, 68},    {12, false, false, 441},
        {12, true, true, 442},  {10, false, false, 321}, {0, true, true, 50},
        {25, false, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        setRow(50, {.room = c.room});
        Tmainscreen& w = h.w();
        w.gameState.slotMode() = 2;
        w.gameState.item(2) = c.item2;
        w.gameState.flag(18) = c.flag18;
        w.Edit1.show();
        w.Labelpc.show();
        w.playLayout = 0;  // a load from the title
        h.enter(50);
        EXPECT_EQ(h.page(), c.page);
        EXPECT_EQ(w.gameState.slotMode(), 0);
        EXPECT_EQ(w.playLayout, 1);
        EXPECT_FALSE(w.Edit1.visible());
        EXPECT_FALSE(w.Labelpc.visible());
        EXPECT_TRUE(w.Image1.visible());
    }
}

TEST_F(PageEntry, Page515StartsTheEndingOnceWhateverTheMusicSwitchSays) {
    h.data.write("c1.dat", test::packFile({test::bmpFile(320, 480, clRed)}));
    h.data.write("M1.bmp", test::bmpFile(320, 480, clWhite));
    Tmainscreen& w = h.w();
    h.app.chooseMenuItem(w.BGMOFF1);
    setRow(515, {});
    h.enter(1);  // into play first
    for (const auto& icon : w.inv) icon->show();
    w.PaintBox1.show();
    h.enter(515);

    EXPECT_EQ(h.phase(), phEnding);
    for (TControl* c : std::initializer_list<TControl*>{
             &w.imageact, &w.Imagelook, &w.Imageget, &w.Imagehit, &w.Imageask, &w.Imageitem,
             &w.Image3, &w.Image4, &w.PaintBox1, &w.Image1})
        EXPECT_FALSE(c->visible()) << c->name();
    for (const auto& icon : w.inv) EXPECT_FALSE(icon->visible()) << icon->name();
    EXPECT_EQ(w.Image6.boundsRect(), (TRect{0, 0, 320, 480}));
    EXPECT_EQ(w.Image2.boundsRect(), (TRect{320, 0, 640, 480}));
    EXPECT_TRUE(w.Image6.visible());
    EXPECT_TRUE(w.Image2.visible());
    EXPECT_EQ(w.Image6.picture().canvas().pixel(319, 479), clBlack);
    EXPECT_EQ(w.Image2.picture().canvas().pixel(0, 0), clBlack);
    for (TImage* image : {&w.Image3, &w.Image4}) {
        EXPECT_EQ(image->width(), 320);
        EXPECT_EQ(image->height(), 480);
    }
    EXPECT_EQ(w.scene.hotspotMask.width(), 320);
    EXPECT_EQ(w.Image3.picture().canvas().pixel(10, 10), clRed);    // c1.dat
    EXPECT_EQ(w.Image4.picture().canvas().pixel(10, 10), clWhite);  // M1.bmp
    EXPECT_EQ(w.scene.endingPicture, 1);
    EXPECT_EQ(w.story.wipeStep, 1);
    EXPECT_EQ(w.scene.endingTicks, 1);
    EXPECT_FALSE(w.BGMB1.enabled());
    EXPECT_EQ(w.MediaPlayer1.FileName, h.data.path("bgm3.mid"));
    EXPECT_EQ(w.MediaPlayer1.Mode(), TMPMode::Playing);
    EXPECT_EQ(w.sound.globals.musicOn, 0);

    // A second entry finds the ending begun and does nothing.
    w.Image1.show();
    h.enter(515);
    EXPECT_TRUE(w.Image1.visible());
    // The song's end is not looped any more.
    ASSERT_TRUE(h.music.endSong());
    h.runFor(100);
    EXPECT_FALSE(h.music.playing());
}

TEST_F(PageEntry, AFileThatCannotBeLoadedIsReportedOnceAndItsStepSkipped) {
    // Scene 5 and portrait 9 are missing; so is track 7.
    setRow(60, {.nextPage = 61, .room = 1, .portrait = 9, .music = 7, .scene = 5});
    setRow(61, {.nextPage = 60, .room = 1, .scene = 5});
    h.enter(60);
    h.runFor(2000);
    EXPECT_EQ(h.phase(), phWaitClick);
    const TMessageBox* box = h.app.openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "ファイル " + h.data.path("pic5.dat") + " は開けません");
    for (const char* missing : {"cha9.dat", "bgm7.mid"}) {
        ASSERT_TRUE(h.app.answerBox(TModalResult::Ok));
        EXPECT_EQ(h.errorText(), "ファイル " + h.data.path(missing) + " は開けません");
    }
    ASSERT_TRUE(h.app.answerBox(TModalResult::Ok));
    EXPECT_EQ(h.app.openBox(), nullptr);

    // The same missing scene on the next page plays on without a second box.
    h.click(h.w().Image4);
    h.runFor(2000);
    EXPECT_EQ(h.page(), 61);
    EXPECT_EQ(h.phase(), phWaitClick);
    EXPECT_EQ(h.app.openBox(), nullptr);
}

TEST_F(PageEntry, EachDamagedFileIsReportedOnceThoughTheMessagesAreTheSame) {
    // Two packs cut short and two whose entry is no picture: the messages name no
    // file, and each pack still gets its own box.
    const test::TBytes cutShort = {0xE8, 0x03, 0, 0, 'B', 'M', 0, 0};
    const test::TBytes noPicture = test::packFile({{'n', 'o', 't', ' ', 'B', 'M', 'P'}});
    h.data.write("pic5.dat", cutShort);
    h.data.write("pic6.dat", cutShort);
    h.data.write("pic7.dat", noPicture);
    h.data.write("pic8.dat", noPicture);
    const std::string cut = streamReadError().what();
    const std::string invalid = invalidBitmapError().what();
    struct Step {
        int scene;
        std::string box;  // empty: none
    };
    const Step steps[] = {{5, cut}, {6, cut}, {7, invalid}, {8, invalid}, {5, ""}, {8, ""}};
    for (int i = 0; const Step& s : steps) {
        SCOPED_TRACE(i);
        setRow(80 + i, {.nextPage = 81 + i, .room = 1, .scene = s.scene});
        if (i == 0) {
            h.enter(80);
        } else {
            h.click(h.w().Image4);
        }
        h.runFor(2000);
        EXPECT_EQ(h.page(), 80 + i++);
        EXPECT_EQ(h.errorText(), s.box);
        h.app.answerBox(TModalResult::Ok);
    }
}

TEST_F(PageEntry, APageOutsideTheTablesIsRefusedAndLeavesFreePlay) {
    setRow(70, {.nextPage = 9999, .room = 1});
    h.enter(70);
    h.runFor(100);
    h.click(h.w().Image4);
    EXPECT_NE(h.errorText(), "");  // the lookup is refused, never read past the table
    EXPECT_TRUE(h.settle(2000));
    EXPECT_EQ(h.phase(), phIdle);

    // A text row outside the table fails inside a step: the step counts as done,
    // its page cannot be entered again, and the game is left in free play.
    h.app.answerBox(TModalResult::Ok);
    setRow(71, {.room = 1, .voice = 999});
    h.story.pages[71].messageNo = 9999;
    h.enter(71);
    EXPECT_TRUE(h.settle(2000));
    EXPECT_EQ(h.phase(), phIdle);
    EXPECT_NE(h.errorText(), "");
}

}  // namespace
}  // namespace kiri
