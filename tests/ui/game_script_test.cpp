/*
 * Checks the words a script line can give the game: asking about its state, letting time run until
 * something holds, clicking through the story and starting it. The first four tests start the
 * harness's game and then call TGameScript directly, through a driver on the harness's virtual
 * clock. A wrong state comes back from expect as text, while words that make no sense and waits
 * that run out throw EGameScriptError. The last test builds the game from the shipped story and
 * pictures and sends a whole script through TScriptRunner.
 */
#include "ui/game_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/phases.h"
#include "headless/headless_driver.h"
#include "headless/script_runner.h"
#include "ui/builtin_pictures.h"
#include "ui/game_fixture.h"
#include "ui/headless_game.h"

namespace kiri {
namespace {

using test::TGameHarness;
using TWords = std::vector<std::string>;

// The game's words over the harness's game, on a driver of its loop.
struct TScripted {
    // The harness must have started its game before this, since h.w() reads through a pointer that
    // is null until then. The driver is declared ahead of the script because members are built in
    // that order and the script is handed the driver.
    explicit TScripted(TGameHarness& h) : driver(h.app, h.clock), script(h.w(), driver) {}
    THeadlessDriver driver;
    TGameScript script;
};

TEST(GameScript, ChecksTheStateAndSaysWhatItFound) {
    TGameHarness h;
    h.start();
    TScripted scripted(h);
    TGameScript& script = scripted.script;
    struct Case {
        TWords words;
        std::optional<std::string> found;
    };
    // No time has run since the start, so these are the values creation leaves, phase 19 being the
    // logo. A case without text expects agreement; the others expect the state found, not the
    // state asked for.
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
    // In turn: no value, a value that is not a number, a flag past the last one (30 passes above),
    // an unknown control, 1 where yes or no belongs, and an unknown word.
    for (const TWords& bad : {TWords{"phase"}, TWords{"phase", "x"}, TWords{"flag", "31", "0"},
                              TWords{"visible", "Image9", "yes"}, TWords{"enabled", "save", "1"},
                              TWords{"colour", "red"}}) {
        SCOPED_TRACE(bad[0]);
        EXPECT_THROW(script.expect(bad), EGameScriptError);
    }
}

TEST(GameScript, WaitsForAPhaseOrAPageAndClicksThroughTheStory) {
    TGameHarness h;
    // Pages 16 and 17 carry text and lead on, 16 to 17 and 17 to 18; page 18 leads nowhere, so
    // advance ends there with the phase idle.
    for (int n : {16, 17}) {
        TPageRecord& p = h.story.page(n);
        p.nextPage = n + 1;
        h.story.text(n, "\x82\xa0\x82\xa0");
    }
    h.story.page(18).room = 1;
    h.start();
    TScripted scripted(h);
    TGameScript& script = scripted.script;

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
    TScripted scripted(h);
    TGameScript& script = scripted.script;
    EXPECT_THROW(script.skip({"now"}), EGameScriptError);
    script.skip({});
    EXPECT_EQ(h.phase(), phTitle);
    EXPECT_EQ(h.sounds.played.back(), "");  // the logo's sound was cut off
    script.skip({});                        // on the title: nothing
    EXPECT_TRUE(w.Image5.visible());

    h.click(w.Image2);  // the middle of the picture: the box
    EXPECT_TRUE(w.Image5.visible());
    // Pressed and released at (50, 400), off the box, which takes the box away. The menu bar's
    // height is added because the event counts from above the client area.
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
    // Both words throw once the story is under way at page 16.
    EXPECT_THROW(script.skip({}), EGameScriptError);
    EXPECT_THROW(script.newgame({}), EGameScriptError);
}

TEST(GameScript, StateIsOneJsonObject) {
    TGameHarness h;
    h.startAtTitle();
    const std::string state = TScripted(h).script.state();
    const std::string dir = h.data.dir();
    EXPECT_EQ(state,
              "{\"page\":0,\"room\":0,\"phase\":21,\"slotMode\":0,"
              "\"flags\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
              "\"slots\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"verb\":0,\"playLayout\":0,"
              "\"musicOn\":1,\"effectsOn\":1,\"music\":\"" +
                  dir + "bgm1.mid\",\"musicMode\":\"playing\",\"sound\":\"" + dir +
                  "logo.wav\",\"mask\":[],\"cursor\":\"default\",\"visible\":[\"Image2\","
                  "\"Image5\",\"Label1\",\"openl1\","
                  "\"openl2\"]}");
}

// The shipped story and data folder, as the game binary's headless mode plays
// them: the program starts, plays the logo and the opening into the title, and a
// new game reaches its first free play, under script lines that mix the runner's
// forms of `until`, `visible` and `enabled` with the game's.
TEST(GameScript, TheShippedGameStartsAndPlaysIntoTheStory) {
    TVirtualClock clock;
    TApplication app(clock);
    THeadlessDriver driver(app, clock);
    std::ostringstream out;
    std::ostringstream err;
    TScriptRunner runner(driver, out, err);
    TStoredPictures pictures;
    pictures.windowIcon = windowIconPixels();
    // Items count from 1 and the array from 0: item 17 goes into itemIcons[16], and the check of
    // inv[16] below looks for that same picture.
    for (int i = 1; i <= kItemCount; ++i)
        pictures.itemIcons[static_cast<std::size_t>(i - 1)] = itemIconPixels(i);
    THeadlessGame headless(driver, runner, TScenario(PageData, Pagemes), KIRIMIYA_DATA_DIR,
                           pictures);
    const Tmainscreen& w = headless.game.mainscreen;
    EXPECT_EQ(app.openBox(), nullptr);
    EXPECT_EQ(w.icon.width(), 32);
    EXPECT_TRUE(samePixels(w.inv[16]->picture(), [] {
        // The pixels start undefined, so the copy must supply all 32 by 32 of them, and no more,
        // as nothing here bounds it.
        TBitmap jewel = TBitmap::uninitialized(32, 32);
        std::ranges::copy(itemIconPixels(17), jewel.bytes().begin());
        return jewel;
    }()));

    std::istringstream script(
        "expect phase 19\n"
        "expect page 0\n"
        "expect enabled BGMB1 no\n"
        "expect disabled BGMB1\n"
        "expect visible Image1 no\n"
        "expect hidden Image1\n"
        "until 20000 visible openl1\n"
        "until phase 21 max 1000\n"
        "expect enabled BGMB1 yes\n"
        "newgame\n"
        "expect page 16\n"
        "advance max 600000\n"
        "expect phase 0\n"
        "state\n");
    EXPECT_EQ(runner.run(script, "shipped"), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The macro has to be a string literal without a closing slash, since it is pasted between its
    // neighbours and the slash before bgm2.mid comes from the second one.
    EXPECT_NE(out.str().find("\"music\":\"" KIRIMIYA_DATA_DIR "/bgm2.mid\""), std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace kiri
