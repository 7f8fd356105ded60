/*
 * Checks that settings and read pages last from one run to the next. A memory storage stands for
 * the disk: a test fills it before the start to play the earlier run, or reads it afterwards to
 * see what this run kept. Changes arrive through menu items or w.settings.set, and both end in the
 * same settings.ini; read pages go to read-pages.dat at a later moment of their own.
 */
#include "ui/settings_keeper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/phases.h"
#include "ui/game_fixture.h"
#include "ui/settings_storage.h"

namespace kiri {
namespace {

using test::TGameHarness;

// The storage is declared before the harness, so it is destroyed after it and the pointer the game
// was given stays good to the end. That pointer is set in the constructor because start() passes
// it on when it creates the game.
class KeptSettings : public ::testing::Test {
protected:
    KeptSettings() { h.settings = &storage; }
    // A name never stored reads as empty text, so the checks against "" below mean that nothing
    // was written.
    std::string kept(const char* name) { return storage.load(name).value_or(""); }
    TSettings keptSettings() { return readSettings(kept("settings.ini")).settings; }
    // Starts the game; what it said on standard error.
    std::string start() {
        // Capturing begins before the start because a complaint about a damaged file is printed
        // during it.
        testing::internal::CaptureStderr();
        h.start();
        return testing::internal::GetCapturedStderr();
    }
    TMemorySettings storage;
    TGameHarness h;
};

TEST_F(KeptSettings, TheLastRunsSettingsAreRestoredAfterTheWindowsCreation) {
    storage.store("settings.ini",
                  "[kirimiya]\nversion=1\nmusic=off\neffects=off\nfullscreen=on\nscale=2\n"
                  "musicvolume=40\nsoundvolume=30\ntextspeed=fast\n");
    TReadPages pages;
    pages.mark(16);
    storage.store("read-pages.dat", pages.bytes());
    EXPECT_EQ(start(), "");
    Tmainscreen& w = h.w();
    EXPECT_EQ(w.sound.globals.musicOn, 0);
    EXPECT_TRUE(w.BGMON1.enabled());
    EXPECT_EQ(w.sound.globals.effectsOn, 0);
    EXPECT_TRUE(w.ON1.enabled());
    EXPECT_EQ(w.display.fullScreen, 1);
    EXPECT_TRUE(w.WindowW1.enabled());
    EXPECT_EQ(h.app.screen.windowScale, 2);
    EXPECT_EQ(h.music.volume(), 40);
    EXPECT_EQ(h.sounds.volume, 30);
    EXPECT_EQ(w.engine.reading.textSpeed, TTextSpeed::Fast);
    EXPECT_TRUE(w.engine.readPages.contains(16));
    // The menus show each choice in force as the one not to choose again.
    for (const char* name : {"MusicVol100", "SoundVol100", "SpeedNormal1", "Scale1x"})
        EXPECT_TRUE(w.MainMenu1.findItem(name)->enabled()) << name;
    for (const char* name : {"SpeedFast1", "Scale2x", "SkipOFF1", "AutoOFF1"})
        EXPECT_FALSE(w.MainMenu1.findItem(name)->enabled()) << name;
    // Music switched off stays off at the title.
    h.click(w.Image2);
    h.runFor(100);
    EXPECT_EQ(w.MediaPlayer1.Mode(), TMPMode::NotOpen);
}

TEST_F(KeptSettings, ADamagedFileStartsTheGameWithTheDefaultsAndSaysSoOnce) {
    storage.store("settings.ini", "[kirimiya]\nversion=1\nmusic=off\nmusicvolume=1000\n");
    // Breaks off inside the two-byte page count that follows the KRP1 mark.
    storage.store("read-pages.dat", "KRP1\x01");
    const std::string said = start();
    EXPECT_EQ(said,
              "kirimiya: settings.ini says musicvolume=1000 at line 4, which should be a whole "
              "number from 0 to 100; the game starts with its default settings\n"
              "kirimiya: read-pages.dat is not a list of read pages; no page counts as read\n");
    EXPECT_EQ(h.w().sound.globals.musicOn, 1);
    EXPECT_EQ(h.music.volume(), 100);
    EXPECT_EQ(h.w().engine.readPages.count(), 0u);
    // The damaged file stays as it was until the player changes something.
    EXPECT_EQ(kept("settings.ini"), "[kirimiya]\nversion=1\nmusic=off\nmusicvolume=1000\n");
    // The first change writes the settings in force, which are the defaults plus this volume, so
    // the music=off of the damaged file is gone afterwards.
    h.app.chooseMenuItem(*h.w().MainMenu1.findItem("MusicVol50"));
    EXPECT_EQ(keptSettings().musicVolume, 50);
    EXPECT_EQ(keptSettings().music, true);
}

TEST_F(KeptSettings, EveryChangeIsKeptHoweverItWasMade) {
    EXPECT_EQ(start(), "");
    EXPECT_EQ(kept("settings.ini"), "");  // nothing changed, nothing written
    Tmainscreen& w = h.w();
    h.click(w.Image2);  // the music menu opens with the title
    h.runFor(100);
    h.app.chooseMenuItem(w.BGMOFF1);
    EXPECT_FALSE(keptSettings().music);
    h.app.chooseMenuItem(*w.MainMenu1.findItem("SoundVol25"));
    EXPECT_EQ(h.sounds.volume, 25);
    EXPECT_EQ(keptSettings().soundVolume, 25);
    // set returns the complaint, or nothing when the value was taken.
    ASSERT_FALSE(w.settings.set("textspeed", "slow"));
    EXPECT_EQ(keptSettings().textSpeed, TTextSpeed::Slow);
    EXPECT_EQ(w.settings.set("textspeed", "warp"),
              "textspeed is slow, normal, fast or instant, "
              "not warp");
    // Full screen lasts, though closing the window leaves it on the way out.
    h.app.chooseMenuItem(w.B1);
    EXPECT_TRUE(keptSettings().fullScreen);
    // Skip and auto mode last for the run only.
    ASSERT_FALSE(w.settings.set("skip", "on"));
    EXPECT_EQ(w.settings.get("skip"), "on");
    EXPECT_EQ(kept("settings.ini").find("skip"), std::string::npos);
    w.close();
    // Closing takes the window out of full screen, and that change must not reach the file.
    EXPECT_EQ(w.display.fullScreen, 0);
    EXPECT_TRUE(keptSettings().fullScreen);
}

TEST_F(KeptSettings, ReadPagesAreKeptOnceTheGameWaitsForThePlayer) {
    start();
    h.click(h.w().Image2);
    h.runFor(100);
    // Page 80 leads to 81 and 81 leads nowhere, so one click carries the story from its wait to
    // its rest.
    for (const int n : {80, 81}) {
        TPageRecord& p = h.story.page(n);
        p.nextPage = n == 80 ? 81 : 0;
        h.story.text(n, "\x82\xa0\x82\xa0");
    }
    h.enter(80);
    h.runFor(500);
    ASSERT_EQ(h.phase(), phWaitClick);
    EXPECT_EQ(kept("read-pages.dat"), "");  // the story still plays
    h.click(h.w().Image4);
    h.runFor(500);
    ASSERT_EQ(h.page(), 81);
    ASSERT_EQ(h.phase(), phIdle);
    const TReadPages::TRead read = TReadPages::fromBytes(kept("read-pages.dat"));
    EXPECT_TRUE(read.pages.contains(80));
    EXPECT_TRUE(read.pages.contains(81));
    // Exactly two: page 0, the page number at the title, was not counted.
    EXPECT_EQ(read.pages.count(), 2u);
}

}  // namespace
}  // namespace kiri
