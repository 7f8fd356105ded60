#include "ui/game_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/phases.h"
#include "ui/builtin_pictures.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;
using TWords = std::vector<std::string>;

// The driver's two services over the harness: the loop runs deadline by deadline,
// and a click first lets half a second pass so that it never makes a double click.
TGameScript scriptFor(TGameHarness& h) {
    const auto runUntil = [&h](const std::function<bool()>& done, std::int64_t limitMs) {
        const TMicros end = h.clock.now() + millis(limitMs);
        while (!done()) {
            const auto deadline = h.app.nextDeadline();
            if (!deadline || *deadline > end) {
                h.clock.advanceTo(end);
                return done();
            }
            h.clock.advanceTo(*deadline);
            h.app.advance();
        }
        return true;
    };
    const auto at = [&h](TInputKind kind) {
        return [&h, kind](int x, int y) { h.mouse(kind, x, y); };
    };
    return TGameScript(h.w(), runUntil,
                       {[&h](int x, int y) {
                            h.runFor(500);
                            h.clickAt(x, y);
                        },
                        at(TInputKind::MouseDown), at(TInputKind::MouseMove),
                        at(TInputKind::MouseUp), {}});
}

TEST(GameScript, ChecksTheStateAndSaysWhatItFound) {
    TGameHarness h;
    h.start();
    TGameScript script = scriptFor(h);
    struct Case {
        TWords words;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {{"phase", "19"}, std::nullopt},
        {{"phase", "0"}, "phase is 19"},
        {{"page", "0"}, std::nullopt},
        {{"flag", "30", "0"}, std::nullopt},
        {{"slot", "2", "1"}, "slot 2 is 0"},
        {{"verb", "0"}, std::nullopt},
        {{"visible", "Image2", "yes"}, std::nullopt},
        {{"visible", "inv3", "yes"}, "inv3 is hidden"},
        {{"caption", "Labelpc", "ＴＶの暗号に答えよ"}, std::nullopt},
        {{"caption", "openl1", "続きから"}, "openl1 shows \"初めから\""},
        {{"enabled", "BGMOFF1", "yes"}, std::nullopt},
        {{"enabled", "BGMB1", "yes"}, "BGMB1 is disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        EXPECT_EQ(script.expect(c.words), c.found);
    }
    for (const TWords& bad : {TWords{"phase"}, TWords{"phase", "x"}, TWords{"flag", "31", "0"},
                              TWords{"visible", "Image9", "yes"}, TWords{"enabled", "save", "1"},
                              TWords{"colour", "red"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_THROW(script.expect(bad), EGameScriptError);
    }
}

TEST(GameScript, WaitsForAPhaseOrAPageAndClicksThroughTheStory) {
    TGameHarness h;
    for (int n : {16, 17}) {
        TPageRecord& p = h.story.page(n);
        p.nextPage = n + 1;
        h.story.text(n, "\x82\xa0\x82\xa0");
    }
    h.story.page(18).room = 1;
    h.start();
    TGameScript script = scriptFor(h);

    script.until({"phase", "21", "max", "20000"});  // the logo and every slide
    EXPECT_THROW(script.until({"page", "5", "max", "200"}), EGameScriptError);
    EXPECT_THROW(script.advance({"max", "300"}), EGameScriptError);  // the title never moves
    EXPECT_THROW(script.until({"phase", "0", "max"}), EGameScriptError);

    h.click(h.w().openl1);
    script.advance({});
    EXPECT_EQ(h.page(), 18);
    EXPECT_EQ(h.phase(), phIdle);
}

TEST(GameScript, SkipsToTheTitleAndStartsANewGame) {
    TGameHarness h;
    h.story.page(16).room = 1;
    Tmainscreen& w = h.start();
    TGameScript script = scriptFor(h);
    EXPECT_THROW(script.skip({"now"}), EGameScriptError);
    script.skip({});
    EXPECT_EQ(h.phase(), phTitle);
    EXPECT_EQ(h.sounds.played.back(), "");  // the logo's sound was cut off
    script.skip({});                        // on the title: nothing
    EXPECT_TRUE(w.Image5.visible());

    h.click(w.Image2);  // the middle of the picture: the box
    EXPECT_TRUE(w.Image5.visible());
    TInputEvent e = mouseEvent(TInputKind::MouseDown, w, 50, 400 + w.menuBarHeight());
    for (TInputKind kind : {TInputKind::MouseDown, TInputKind::MouseUp}) {
        e.kind = kind;
        e.time = h.clock.now();
        h.app.deliver(e);
    }
    ASSERT_FALSE(w.openl1.visible());
    script.newgame({"max", "1000"});  // shows the box again, then starts
    EXPECT_EQ(h.page(), 16);
    EXPECT_EQ(w.playLayout, 1);
    EXPECT_THROW(script.skip({}), EGameScriptError);
    EXPECT_THROW(script.newgame({}), EGameScriptError);
}

TEST(GameScript, StateIsOneJsonObject) {
    TGameHarness h;
    h.startAtTitle();
    const std::string state = scriptFor(h).state();
    const std::string dir = h.data.dir();
    EXPECT_EQ(state,
              "{\"page\":0,\"room\":0,\"phase\":21,\"slotMode\":0,"
              "\"flags\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
              "\"slots\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"verb\":0,\"playLayout\":0,"
              "\"musicOn\":1,\"effectsOn\":1,\"music\":\"" +
                  dir + "bgm1.mid\",\"musicMode\":\"playing\",\"sound\":\"" + dir +
                  "logo.wav\",\"mask\":[],\"cursor\":\"default\",\"visible\":[\"Image2\",\"Image5\",\"Label1\",\"openl1\","
                  "\"openl2\"]}");
}

// The shipped story and data folder: the program starts, plays the logo and the
// opening into the title, and a new game reaches its first free play.
TEST(GameScript, TheShippedGameStartsAndPlaysIntoTheStory) {
    TVirtualClock clock;
    TApplication app(clock);
    TFakeMusicBackend music;
    TRecordingSoundPlayer sounds;
    const TScenario story(PageData, Pagemes);
    TStoredPictures pictures;
    pictures.windowIcon = windowIconPixels();
    for (int i = 1; i <= kItemCount; ++i)
        pictures.itemIcons[static_cast<std::size_t>(i - 1)] = itemIconPixels(i);
    TGame game(app, story, music, sounds, KIRIMIYA_DATA_DIR, pictures);
    EXPECT_EQ(app.openBox(), nullptr);
    EXPECT_EQ(game.mainscreen.icon.width(), 32);
    EXPECT_TRUE(samePixels(game.mainscreen.inv[16]->picture(), [] {
        TBitmap jewel = TBitmap::uninitialized(32, 32);
        std::ranges::copy(itemIconPixels(17), jewel.bytes().begin());
        return jewel;
    }()));
    EXPECT_EQ(game.mainscreen.story.phase, phLogo);
    EXPECT_EQ(game.mainscreen.gameState.currentPage(), 0);
    EXPECT_FALSE(game.mainscreen.BGMB1.enabled());

    const auto runUntil = [&](const std::function<bool()>& done, std::int64_t limitMs) {
        const TMicros end = clock.now() + millis(limitMs);
        while (true) {
            // Files the content does not have yet are reported once each; the
            // story plays on without them.
            while (app.answerBox(TModalResult::Ok)) {
            }
            if (done()) return true;
            const auto deadline = app.nextDeadline();
            if (!deadline || *deadline > end) return done();
            clock.advanceTo(*deadline);
            app.advance();
        }
    };
    const auto mouse = [&](TInputKind kind, int x, int y) {
        TInputEvent e = mouseEvent(kind, game.mainscreen, x, y + game.mainscreen.menuBarHeight());
        e.time = clock.now();
        app.deliver(e);
    };
    const auto at = [&](TInputKind kind) { return [&, kind](int x, int y) { mouse(kind, x, y); }; };
    const auto click = [&](int x, int y) {
        while (app.answerBox(TModalResult::Ok)) {
        }
        clock.advanceTo(clock.now() + millis(500));
        mouse(TInputKind::MouseDown, x, y);
        mouse(TInputKind::MouseUp, x, y);
    };
    TGameScript script(game.mainscreen, runUntil,
                       {click, at(TInputKind::MouseDown), at(TInputKind::MouseMove),
                        at(TInputKind::MouseUp), {}});
    script.until({"phase", "21"});
    EXPECT_EQ(script.expect({"enabled", "BGMB1", "yes"}), std::nullopt);
    script.newgame({});
    EXPECT_EQ(script.expect({"page", "16"}), std::nullopt);
    script.advance({"max", "600000"});
    EXPECT_EQ(script.expect({"phase", "0"}), std::nullopt);
    EXPECT_NE(script.state().find("\"music\":\"" KIRIMIYA_DATA_DIR "/bgm2.mid\""),
              std::string::npos)
        << script.state();
}

}  // namespace
}  // namespace kiri
