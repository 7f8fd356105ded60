/*
 * Tests the verb buttons and what a click asks of the room during free play. `TFreePlay` sets up a
 * room with a mask that marks two regions, and the tests press buttons, scene points and the
 * strip, then read the verb, the page, the phase and the button pictures. A press on the scene
 * stores its point; a left click there, or one on the strip, then looks up an answer from the
 * room, the chosen verb and that point. An answer enters its page and starts typing, while no
 * answer leaves page and phase alone.
 */
#include "interaction/action_panel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "interaction/mask_palette.h"
#include "items/free_play.h"

namespace kiri {
namespace {

using test::TFreePlay;

// Room 1 of the shipped rules: a look at red1 says page 3 and at red2 page 4, a get
// anywhere page 39; the room's looks have no answer for black.
const std::vector<test::TRegion> kRoom1Mask = {{{100, 100, 150, 150}, mask::red1},
                                               {{200, 100, 250, 150}, mask::red2}};
// Points in scene coordinates: the first two lie inside the mask's regions, the third outside
// both.
constexpr TPoint kRed1{120, 120};
constexpr TPoint kRed2{220, 120};
constexpr TPoint kBlack{10, 10};

unsigned green(TColor c) {
    return (c >> 8) & 0xFF;
}

// The steps share one game, so their order matters: each starts with the verb and the pictures
// that the step before it left.
TEST(ActionPanel, TheChosenButtonIsLitAndOnlyTheButtonsThatChangeAreLoaded) {
    TFreePlay f(1, kRoom1Mask);
    f.hold(1);
    // The first four values equal the verb numbers, so an action can be passed straight to
    // `chooseVerb`.
    enum TAction { look = 1, get, hit, ask, rightPressOnAnIcon };
    struct TLoad {
        int verb;
        bool lit;
    };
    struct TStep {
        const char* what;
        TAction action;
        int verb;
        std::vector<TLoad> loads;
        // Choosing look leaves a custom pointer over the scene as it is; the other steps put the
        // default one back.
        bool cursorKept;
    };
    const TStep steps[] = {
        {"look from nothing", look, 1, {{1, true}}, true},
        {"look again", look, 1, {}, true},
        {"get after look", get, 2, {{2, true}, {1, false}}, false},
        {"get again", get, 2, {}, false},
        {"hit after get", hit, 3, {{3, true}, {2, false}}, false},
        {"ask after hit", ask, 4, {{4, true}, {3, false}}, false},
        {"look after ask", look, 1, {{1, true}, {4, false}}, true},
        {"an item taken up", rightPressOnAnIcon, 5, {{1, false}}, false},
        {"get after an item", get, 2, {{2, true}}, false},
    };
    for (unsigned g = 1; const TStep& s : steps) {
        SCOPED_TRACE(s.what);
        // Each step's files have colours of their own, so a picture shows which step
        // loaded it.
        const auto colour = [g](bool lit) { return rgb(g, lit ? 0xA0 : 0x40, 0); };
        // The files are rewritten before each step with the step's number as their red part. A
        // button that was loaded again without need would therefore show a new colour, even if it
        // stayed lit or unlit.
        for (int v = 1; v <= 4; ++v) {
            f.h.data.write(std::string(test::kVerbNames[v - 1]) + "1.bmp",
                           test::bmpFile(16, 8, colour(false)));
            f.h.data.write(std::string(test::kVerbNames[v - 1]) + "2.bmp",
                           test::bmpFile(16, 8, colour(true)));
        }
        TColor before[5] = {};
        for (int v = 1; v <= 4; ++v) before[v] = f.button(v).picture().canvas().pixel(0, 0);
        // Set anew before each step; otherwise one reset would hide whether the later steps keep
        // the pointer.
        f.w().Image1.cursor = TPointerArrows::kCustomCursor;

        if (s.action == rightPressOnAnIcon) {
            f.pressIcon(1, TMouseButton::Right);
        } else {
            f.chooseVerb(s.action);
        }

        EXPECT_EQ(f.in().verb, s.verb);
        for (int v = 1; v <= 4; ++v) {
            const TColor shown = f.button(v).picture().canvas().pixel(0, 0);
            TColor expected = before[v];
            for (const TLoad& l : s.loads)
                if (l.verb == v) expected = colour(l.lit);
            EXPECT_EQ(shown, expected) << test::kVerbNames[v - 1];
            // Exactly the chosen verb's button is lit. With an item taken up the verb is 5, so all
            // four must be dark, and the next verb has no old button to darken.
            EXPECT_EQ(green(shown) == 0xA0, v == s.verb) << test::kVerbNames[v - 1];
        }
        EXPECT_EQ(f.w().Image1.cursor, s.cursorKept ? TPointerArrows::kCustomCursor : crDefault);
        EXPECT_EQ(f.h.errorText(), "");
        ++g;
    }
}

TEST(ActionPanel, ButtonsDoNothingWhileTheStoryRuns) {
    TFreePlay f(1, kRoom1Mask);
    f.chooseVerb(1);
    TPageRecord& p = f.textPage(500, 1);
    // The scene gives the page a scene-out phase before it types, and the next page makes it wait
    // for a click at its end. The cases below follow that order, because the story is run forward
    // from one to the next.
    p.scene = 4;
    p.nextPage = 501;
    f.quietPage(501, 1);
    const TColor unlit = f.w().Imageget.picture().canvas().pixel(0, 0);
    f.h.enter(500);
    // Each phase gets a different button, so that no press is a double click.
    const std::pair<int, int> cases[] = {{phSceneOut, 2}, {phTyping, 3}, {phWaitClick, 4}};
    for (const auto& [phase, verb] : cases) {
        SCOPED_TRACE(phase);
        ASSERT_TRUE(f.runUntilPhase(phase));
        // Clicks the button itself: nothing may change, neither the verb nor either picture.
        f.h.click(f.button(verb));
        EXPECT_EQ(f.in().verb, 1);
        EXPECT_EQ(f.button(verb).picture().canvas().pixel(0, 0), unlit);
        EXPECT_EQ(f.w().Imagelook.picture().canvas().pixel(0, 0), test::kLitButton);
    }
}

// The lit picture of the new verb is loaded before the unlit one of the old verb, and the verb
// changes only after both. Without get2.bmp nothing has changed when the error comes; without
// look1.bmp, get is already lit, so both buttons are lit while the verb is still look.
TEST(ActionPanel, AMissingPictureIsReportedAndTheVerbStays) {
    struct TCase {
        const char* missing;
        bool getLit;  // a picture loaded before the failure stays
    };
    for (const TCase& c : {TCase{"get2.bmp", false}, TCase{"look1.bmp", true}}) {
        SCOPED_TRACE(c.missing);
        TFreePlay f(1, kRoom1Mask);
        f.chooseVerb(1);
        f.h.data.remove(c.missing);
        f.chooseVerb(2);
        EXPECT_EQ(f.h.errorText(), "ファイル " + f.h.data.path(c.missing) + " は開けません");
        EXPECT_EQ(f.in().verb, 1);
        EXPECT_EQ(f.w().Imageget.picture().canvas().pixel(0, 0) == test::kLitButton, c.getLit);
        EXPECT_EQ(f.w().Imagelook.picture().canvas().pixel(0, 0), test::kLitButton);
    }
}

TEST(ActionPanel, APressOnTheSceneRecordsItsPointWhateverTheButtonAndPhase) {
    TFreePlay f(1, kRoom1Mask);
    const TMouseButton buttons[] = {TMouseButton::Left, TMouseButton::Right, TMouseButton::Middle};
    for (int i = 0; const TMouseButton b : buttons) {
        SCOPED_TRACE(i);
        // x goes up while y goes down, so a point left from the press before, or one with its
        // parts swapped, would be noticed.
        const TPoint p{30 + i, 200 - i};
        f.clickScene(p, b);
        EXPECT_EQ(f.in().clickX, p.x);
        EXPECT_EQ(f.in().clickY, p.y);
        ++i;
    }
    f.textPage(500, 1);
    f.h.enter(500);
    ASSERT_EQ(f.h.phase(), phTyping);
    // The scene lies 8 pixels in from the window's left and top edges: a press at 408, 308 in the
    // window is stored as 400, 300.
    f.h.mouse(TInputKind::MouseDown, 8 + 400, 8 + 300, TMouseButton::Right);
    f.h.mouse(TInputKind::MouseUp, 8 + 400, 8 + 300, TMouseButton::Right);
    EXPECT_EQ(f.in().clickX, 400);
    EXPECT_EQ(f.in().clickY, 300);
}

TEST(ActionPanel, AClickInFreePlayAsksTheRoomAtTheLastPointPressed) {
    TFreePlay f(1, kRoom1Mask);
    for (int n : {3, 4, 39}) f.textPage(n, 1);
    // Counted before any click, so that a sound made by a look without an answer would show.
    const std::size_t sounds = f.h.sounds.played.size();

    // Nothing chosen: the page comes back as it was, without a step or a sound.
    f.chooseVerb(1);
    f.clickScene(kBlack);
    EXPECT_EQ(f.h.page(), TFreePlay::kStart);
    EXPECT_EQ(f.h.phase(), phIdle);
    EXPECT_EQ(f.h.s().savedPage, TFreePlay::kStart);
    EXPECT_EQ(f.h.sounds.played.size(), sounds);
    // Lets time pass as well, in case a step was only put off.
    EXPECT_TRUE(f.h.settle(1000));
    EXPECT_EQ(f.h.page(), TFreePlay::kStart);

    // The room's one answer to a get, wherever it points.
    f.chooseVerb(2);
    f.clickScene(kBlack);
    EXPECT_EQ(f.h.page(), 39);
    EXPECT_EQ(f.h.phase(), phTyping);
    ASSERT_TRUE(f.h.settle());

    f.chooseVerb(1);
    f.clickScene(kRed1);
    EXPECT_EQ(f.h.page(), 3);
    ASSERT_TRUE(f.h.settle());
    // The strip asks again at the same point: the same look, entered anew.
    f.clickStrip();
    EXPECT_EQ(f.h.page(), 3);
    // The page number is 3 either way, so only the phase shows that the page was entered again.
    EXPECT_EQ(f.h.phase(), phTyping);
    ASSERT_TRUE(f.h.settle());
    // A right press only moves the point; the strip's click then looks there.
    f.clickScene(kRed2, TMouseButton::Right);
    EXPECT_EQ(f.h.page(), 3);
    EXPECT_EQ(f.h.phase(), phIdle);
    // The strip's own position plays no part: the lookup uses the point of the right press, inside
    // the second region, and so finds page 4.
    f.clickStrip();
    EXPECT_EQ(f.h.page(), 4);
    EXPECT_EQ(f.h.phase(), phTyping);
}

// Without a verb, or in a room that has no rules, neither a marked point nor an unmarked one may
// lead anywhere, whether it is asked by the scene or by the strip.
TEST(ActionPanel, ClicksDoNothingWithoutAVerbOrInARoomWithoutRules) {
    struct TCase {
        const char* what;
        int room;
        int verb;  // 0: no button chosen
    };
    const TCase cases[] = {
        {"room 1, no verb", 1, 0}, {"room 0, look", 0, 1},  {"room 0, get", 0, 2},
        {"room 25, look", 25, 1},  {"room 25, get", 25, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TFreePlay f(c.room, kRoom1Mask);
        if (c.verb != 0) f.chooseVerb(c.verb);
        for (const TPoint p : {kRed1, kBlack}) {
            f.clickScene(p);
            f.clickStrip();
            EXPECT_EQ(f.h.page(), TFreePlay::kStart);
            EXPECT_EQ(f.h.phase(), phIdle);
        }
    }
}

}  // namespace
}  // namespace kiri
