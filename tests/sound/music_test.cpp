/*
 * Drives the game's music and effects through its window and checks what reaches the fake players.
 * The Music fixture starts at the title, and its helpers choose a menu item or enter a page and
 * then run the clock, so that pending notices are handled before anything is compared. The
 * MusicFlows tests build their own harness, because they vary how play starts or put a
 * TCountingBackend under the game. Checks look at the player's mode, the file the backend holds
 * and the path kept in sound.globals, which can differ while music is off.
 */
#include "sound/music.h"

#include <gtest/gtest.h>

#include "engine/phases.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

// A backend that counts the opens and plays it is asked for.
class TCountingBackend final : public TMusicBackend {
public:
    // The handler goes straight to the fake, so notices reach the game without passing through the
    // counters.
    void setEndHandler(TEndHandler handler) override { fake.setEndHandler(std::move(handler)); }
    void open(const std::string& fileName) override {
        // Counted before forwarding, so an open that throws is counted too.
        ++opens;
        fake.open(fileName);
    }
    std::optional<std::uint64_t> close() override { return fake.close(); }
    std::optional<std::uint64_t> play() override {
        // Counted whatever the fake returns: the retry test needs attempts that fail to show up
        // here.
        ++plays;
        return fake.play();
    }
    std::optional<std::uint64_t> stop() override { return fake.stop(); }
    bool playing() const override { return fake.playing(); }

    // Public so that a test can ask which file was opened last.
    TFakeMusicBackend fake;
    int opens = 0;
    int plays = 0;
};

class Music : public ::testing::Test {
protected:
    Music() { h.startAtTitle(); }
    TMediaPlayer& player() { return h.w().MediaPlayer1; }
    // The mode alone would also pass with the previous track still running, so the file name is
    // compared as well.
    bool playing(const std::string& name) {
        return player().Mode() == TMPMode::Playing && h.music.fileName() == h.data.path(name);
    }
    void menu(TMenuItem& item) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(h.app.chooseMenuItem(item)) << item.name();
        h.runFor(100);
    }
    // A page whose only step is its music.
    void pageMusic(int music) {
        // A reference into the story, so the changes must be made before the page is entered.
        // Repeated calls reuse page 90 and overwrite its music.
        TPageRecord& p = h.story.page(90);
        p.music = music;
        p.room = 1;
        h.w().playLayout = 1;
        h.enter(90);
        h.runFor(200);
    }
    TGameHarness h;
};

TEST_F(Music, TheTitleTrackLoopsAndBgmOffOnRestartsIt) {
    ASSERT_TRUE(playing("bgm1.mid"));
    // Ends the song at the backend; the clock has to run afterwards for the game to react to it.
    ASSERT_TRUE(h.music.endSong());
    h.runFor(100);
    EXPECT_TRUE(playing("bgm1.mid"));  // its end starts it again

    menu(h.w().BGMOFF1);
    EXPECT_EQ(player().Mode(), TMPMode::Stopped);
    EXPECT_TRUE(h.w().BGMON1.enabled());
    EXPECT_FALSE(h.w().BGMOFF1.enabled());
    h.runFor(1000);
    EXPECT_EQ(player().Mode(), TMPMode::Stopped);  // the notice of the stop starts nothing

    menu(h.w().BGMON1);
    EXPECT_TRUE(playing("bgm1.mid"));
    EXPECT_FALSE(h.w().BGMON1.enabled());
    EXPECT_TRUE(h.w().BGMOFF1.enabled());
}

// Switching track and playing it are separate. With music off, a new game still moves the
// remembered path to bgm2.mid, while a load leaves it at bgm1.mid, so a later "BGM ON" plays a
// different file in each case.
TEST(MusicFlows, ANewGameOrALoadSwitchesToThePlayTrack) {
    struct Case {
        const char* what;
        bool musicOff;
        bool load;  // else a new game
        const char* path;
        bool plays;
    };
    for (const Case& c : {Case{"new game", false, false, "bgm2.mid", true},
                          Case{"new game, music off", true, false, "bgm2.mid", false},
                          Case{"load", false, true, "bgm2.mid", true},
                          Case{"load, music off", true, true, "bgm1.mid", false}}) {
        SCOPED_TRACE(c.what);
        TGameHarness g;
        Tmainscreen& w = g.startAtTitle();
        if (c.musicOff) g.app.chooseMenuItem(w.BGMOFF1);
        if (c.load) {
            // The mode must be set before page 1 is entered, since that is what makes this entry a
            // load.
            w.gameState.slotMode() = 2;
            g.enter(1);
        } else {
            g.click(w.openl1);
        }
        g.runFor(100);
        EXPECT_EQ(w.sound.globals.musicPath, g.data.path(c.path));
        EXPECT_EQ(w.MediaPlayer1.Mode() == TMPMode::Playing, c.plays);
        // With music off nothing is claimed about the file the backend still holds.
        if (c.plays) {
            EXPECT_EQ(g.music.fileName(), g.data.path(c.path));
        }
        // "BGM ON" later plays the track the game means.
        if (c.musicOff) {
            g.app.chooseMenuItem(w.BGMON1);
            EXPECT_EQ(g.music.fileName(), g.data.path(c.path));
            EXPECT_TRUE(g.music.playing());
        }
    }
}

TEST_F(Music, APageChangesTheTrackOrStopsItForGood) {
    h.data.write("bgm4.mid", test::songFile());
    pageMusic(4);
    EXPECT_TRUE(playing("bgm4.mid"));
    EXPECT_EQ(h.w().sound.globals.musicPath, h.data.path("bgm4.mid"));
    EXPECT_EQ(h.phase(), phIdle);

    // Music number 99 stops the track but leaves musicPath on bgm4.mid. The long run gives the
    // loop time to restart it if it wrongly took the stop for the song's end.
    pageMusic(99);
    h.runFor(1000);
    EXPECT_EQ(player().Mode(), TMPMode::Stopped);  // the stop's notice restarts nothing
    EXPECT_EQ(h.w().sound.globals.musicPath, h.data.path("bgm4.mid"));
}

TEST(MusicFlows, ATrackThatNeverPlaysIsTriedThreeTimesMore) {
    TCountingBackend backend;  // outlives the game
    TGameHarness g;
    // The bytes are no MIDI song, and they must be in place before the click that leads to the
    // title music.
    g.data.write("bgm1.mid", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'n', 'g'});
    // Puts a game with the counting backend in the harness's slot; later calls through g.w() reach
    // this one.
    g.game = std::make_unique<TGame>(g.app, g.story.scenario, backend, g.sounds, g.data.dir());
    g.click(g.w().Image2);  // on to the title, and its music
    g.runFor(100);
    EXPECT_EQ(g.phase(), phTitle);
    // The first attempt plus the retries, so the limit also proves that a failing track is given
    // up.
    EXPECT_EQ(backend.plays, 1 + TSoundSystem::kMaxRetries);
    EXPECT_TRUE(g.settle());  // and then nothing spins
}

// A track started while another plays is opened once, and the stop's notice that
// arrives afterwards must not open it again: each open would stop the play that
// had just begun, whose notice would open it again, for ever.
TEST(MusicFlows, ATrackStartedWhileAnotherPlaysIsOpenedOnceAndTheLoopRests) {
    struct Case {
        const char* what;
        // Takes the harness as an argument because each case builds its own; lambdas without
        // captures convert to this pointer type.
        void (*start)(TGameHarness& g);
        const char* track;
    };
    const Case cases[] = {
        {"a page's music",
         [](TGameHarness& g) {
             TPageRecord& p = g.story.page(90);
             p.music = 4;
             p.room = 1;
             g.w().playLayout = 1;
             g.enter(90);
         },
         "bgm4.mid"},
        {"BGM OFF and BGM ON before the stop's notice",
         [](TGameHarness& g) {
             // The clock does not run between the two choices, so the notice of the stop is still
             // waiting when the track starts again.
             ASSERT_TRUE(g.app.chooseMenuItem(g.w().BGMOFF1));
             ASSERT_TRUE(g.app.chooseMenuItem(g.w().BGMON1));
         },
         "bgm1.mid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TCountingBackend backend;  // outlives the game
        TGameHarness g;
        g.data.write("bgm4.mid", test::songFile());
        g.game = std::make_unique<TGame>(g.app, g.story.scenario, backend, g.sounds, g.data.dir());
        g.click(g.w().Image2);  // on to the title, and its music
        g.runFor(100);
        // Without a running track there would be no stop, and so no late notice to test.
        ASSERT_TRUE(backend.playing());
        // The title track has already been opened, so only the difference from here on belongs to
        // the case.
        const int opens = backend.opens;
        c.start(g);
        EXPECT_TRUE(g.settle());
        EXPECT_EQ(backend.opens - opens, 1);
        EXPECT_TRUE(backend.playing());
        EXPECT_EQ(backend.fake.fileName(), g.data.path(c.track));
    }
}

TEST_F(Music, EffectsAndVoices) {
    // An empty file is enough, because the test looks only at which names are played.
    h.data.write("v201.wav", {});
    TPageRecord& p = h.story.page(95);
    p.sound = 10;
    p.voice = 202;  // missing: skipped without a sound
    h.w().playLayout = 1;
    h.enter(95);
    h.runFor(200);
    // The page asks for an effect and a voice; with the voice missing, the effect stays the last
    // thing played. Once the voice exists it comes after the effect, so back() then names
    // v201.wav.
    EXPECT_EQ(h.sounds.played.back(), h.data.path("sound10.wav"));
    p.voice = 201;
    h.enter(95);
    h.runFor(200);
    EXPECT_EQ(h.sounds.played.back(), h.data.path("v201.wav"));
    EXPECT_EQ(h.w().sound.lastSound(), h.data.path("v201.wav"));

    // The switch and the two menu items move together: the item for the current state is disabled.
    menu(h.w().OFF1);
    EXPECT_EQ(h.w().sound.globals.effectsOn, 0);
    EXPECT_TRUE(h.w().ON1.enabled());
    EXPECT_FALSE(h.w().OFF1.enabled());
    menu(h.w().ON1);
    EXPECT_EQ(h.w().sound.globals.effectsOn, 1);
    EXPECT_FALSE(h.w().ON1.enabled());
}

}  // namespace
}  // namespace kiri
