/*
 * Checks which cursor the scene shows as the pointer crosses a room's colour mask. The first test
 * calls pointerFeedback directly with a room, a mask colour and a game state, and compares the
 * answer with a table. The tests after it go through a TFreePlay window: mouse moves go in, and
 * the window's state is read back. They share a fixture that writes a different cursor file for
 * each arrow, so the picture in the custom entry tells which file was loaded. An arrow stays until
 * something resets it, so the order of the moves matters.
 */
#include "items/pointer_feedback.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "interaction/mask_palette.h"
#include "items/free_play.h"
#include "platform/ani_fixtures.h"
#include "platform/cursor_file.h"

namespace kiri {
namespace {

using namespace mask;
using test::TFreePlay;
using TKind = TPointerFeedback::TKind;

TPointerFeedback arrow(TArrow a) {
    return {TKind::arrow, a};
}
// Rows marked keep expect whatever a default-constructed TPointerFeedback holds, so new defaults
// in that type change what the table asks for.
const TPointerFeedback keep{};
const TPointerFeedback reset{TKind::reset};

TEST(PointerFeedback, TheArrowTableByRoomColourAndCondition) {
    struct TCase {
        const char* what;
        std::vector<int> rooms;
        TColor colour;
        TPointerFeedback expected;
        // Zero here and in slot means that nothing is set, so a row cannot name flag 0 or slot 0.
        int flag = 0;  // set to 1 first
        int slot = 0;  // set to 1 first
        int closeUpShown = 0;
    };
    // Where a condition matters, the same colour has several rows: red0 in room 1 gives keep as it
    // stands and the left arrow once flag 1 is set. With slot 12 set as well it gives keep again,
    // so the item outweighs the open door.
    const TCase cases[] = {
        {"hallway: study door, locked", {1}, red0, keep},
        {"hallway: study door, open", {1}, red0, arrow(TArrow::left), 1},
        {"hallway: ways out", {1}, green0, arrow(TArrow::down)},
        {"hallway", {1}, red1, arrow(TArrow::left)},
        {"hallway", {1}, red2, arrow(TArrow::up)},
        {"hallway", {1}, red3, arrow(TArrow::right)},
        {"hallway", {1}, red4, arrow(TArrow::right)},
        {"hallway: a colour of no row", {1}, red5, reset},
        {"hallway: black", {1}, clBlack, reset},
        {"hallway with the car key: a way out", {1}, green0, keep, 0, 12},
        {"hallway with the car key: black", {1}, clBlack, keep, 0, 12},
        {"hallway with the car key, door open", {1}, red0, keep, 1, 12},
        {"rooms with one way out", {2, 3, 5, 6, 11}, cyan, arrow(TArrow::down)},
        {"rooms with one way out: elsewhere", {2, 3, 5, 6, 11}, red0, reset},
        {"wide room", {4}, darkBlue, arrow(TArrow::down)},
        {"wide room", {4}, cyan, arrow(TArrow::down)},
        {"wide room: upstairs, closed", {4}, blue4, keep},
        {"wide room: upstairs, open", {4}, blue4, arrow(TArrow::up), 4},
        {"courtyard", {7}, red0, arrow(TArrow::up)},
        {"courtyard", {7}, blue0, arrow(TArrow::left)},
        {"courtyard: cyan is no way out here", {7}, cyan, reset},
        {"Japanese room: closed", {8}, red0, keep},
        {"Japanese room: open", {8}, red0, arrow(TArrow::down), 8},
        {"Japanese room", {8}, cyan, arrow(TArrow::down)},
        {"room 9: closed", {9}, red4, keep},
        {"room 9: open", {9}, red4, arrow(TArrow::right), 23},
        {"room 9: closed", {9}, blue4, keep},
        {"room 9: open", {9}, blue4, arrow(TArrow::left), 16},
        {"room 9", {9}, blue5, arrow(TArrow::left)},
        {"room 10", {10}, red4, arrow(TArrow::down)},
        {"room 10", {10}, cyan, arrow(TArrow::down)},
        {"room 12: close-up not seen", {12}, red0, keep},
        {"room 12: close-up seen", {12}, red0, arrow(TArrow::left), 0, 0, 1},
        {"room 12", {12}, red5, arrow(TArrow::up)},
        {"room 12: closed", {12}, blue3, keep},
        {"room 12: open", {12}, blue3, arrow(TArrow::up), 19},
        {"upstairs rooms", {21, 22, 30, 37}, cyan, arrow(TArrow::down)},
        {"rooms 23 and 24", {23, 24}, red5, arrow(TArrow::down)},
        {"rooms 23 and 24", {23, 24}, cyan, arrow(TArrow::down)},
        {"rooms 31 and 32", {31, 32}, dimRed, arrow(TArrow::down)},
        {"rooms 31 and 32", {31, 32}, cyan, arrow(TArrow::down)},
        {"hallway east: closed", {33}, red0, keep},
        {"hallway east: open", {33}, red0, arrow(TArrow::up), 21},
        {"hallway east", {33}, magenta, arrow(TArrow::right)},
        {"hallway east", {33}, blue4, arrow(TArrow::left)},
        {"hallway east: black", {33}, clBlack, reset},
        {"rooms without arrows", {0, 13, 17, 20, 25, 29, 34, 36, 38, 39, 40}, cyan, keep},
        {"rooms without arrows", {0, 13, 38}, clBlack, keep},
        // Off the mask (a pointer that holds the mouse and leaves the scene) no row
        // matches, not even the rows with one colour.
        {"off the mask", {1, 2, 4, 7, 8, 9, 12, 33}, clInvalid, reset},
        {"off the mask, study door open", {1}, clInvalid, reset, 1},
        {"off the mask, rooms without arrows", {0, 13, 38}, clInvalid, keep},
    };
    for (const TCase& c : cases) {
        for (const int room : c.rooms) {
            SCOPED_TRACE(testing::Message() << c.what << ", room " << room);
            // A fresh state for each room of a row, so that a flag or an item set for one check
            // cannot decide the next.
            TGameState state;
            if (c.flag != 0) state.flag(c.flag) = 1;
            if (c.slot != 0) state.item(c.slot) = 1;
            EXPECT_EQ(pointerFeedback(room, c.colour, state, c.closeUpShown), c.expected);
        }
    }
}

// The hallway's mask: the way down (green0) and the way left (red1) side by side,
// a colour of no row (red5) apart from them.
const std::vector<test::TRegion> kHallMask = {
    {{100, 100, 150, 150}, green0}, {{150, 100, 200, 150}, red1}, {{250, 100, 300, 150}, red5}};
constexpr TPoint kDown{120, 120};
// x 149 and x 150 are neighbours across the border of the two ways, so a move between them goes
// from one arrow's colour to the other's with no unlisted point in between.
constexpr TPoint kDownEdge{149, 120};
constexpr TPoint kLeft{170, 120};
constexpr TPoint kLeftEdge{150, 120};
constexpr TPoint kUnlisted{270, 120};
// Lies outside the three rectangles of kHallMask.
constexpr TPoint kBlack{10, 10};

constexpr TArrow kArrows[] = {TArrow::left, TArrow::up, TArrow::right, TArrow::down};

class PointerArrows : public ::testing::Test {
protected:
    // The files must exist before they are loaded as the samples that shown() compares with.
    PointerArrows() {
        writeArrowFiles();
        for (const TArrow a : kArrows)
            pictures_[arrowName(a)] = loadCursorFromFile(f.h.data.path(arrowFile(a)));
    }
    // Each arrow a still cursor of a colour of its own.
    void writeArrowFiles() {
        // The counter raises the lowest colour byte by 0x40 per arrow, giving 0x30, 0x70, 0xB0 and
        // 0xF0 in the top-left pixel. With two equal pictures shown() could name the wrong arrow.
        for (unsigned i = 0; const TArrow a : kArrows) {
            ani_fixtures::TAniSpec still;
            still.icons = {ani_fixtures::smallCursor(0x00102030u + 0x40 * i++)};
            // One frame needs one step, and the default tables are made for three, so both are
            // dropped below.
            still.stepCount = 1;
            still.rates.reset();
            still.sequence.reset();
            f.h.data.write(arrowFile(a), ani_fixtures::aniFile(still));
        }
    }
    void removeArrowFiles() {
        for (const TArrow a : kArrows) f.h.data.remove(arrowFile(a));
    }
    TCursorHandle entry() { return f.h.app.screen.customCursor(TPointerArrows::kCustomCursor); }
    // What the scene shows: "default", the arrow whose picture is in the custom
    // entry, or "standard" for the entry left empty.
    std::string shown() {
        // The cursor number is looked at before the entry, so a picture still in the entry does
        // not count while the scene has the default cursor.
        const TCursor cursor = f.w().Image1.cursor;
        if (cursor == crDefault) return "default";
        if (cursor != TPointerArrows::kCustomCursor) return std::to_string(cursor);
        const TCursorHandle image = entry();
        if (!image) return "standard";
        // Pixels are compared and not handles, since the entry may hold a cursor loaded separately
        // from the same file.
        for (const auto& [name, picture] : pictures_)
            if (samePixels(picture->frames.at(0).image, image->frames.at(0).image)) return name;
        return "unknown";
    }

    TFreePlay f{1, kHallMask};

private:
    std::map<std::string, TCursorHandle> pictures_;
};

TEST_F(PointerArrows, TheFirstArrowStaysUntilAColourOfNoRowPutsTheCursorBack) {
    f.chooseVerb(1);
    struct TStep {
        const char* what;
        TPoint at;
        const char* shown;
    };
    // The steps run in one window, each from the cursor the last one left. That is why red1 has
    // two outcomes: entered from the way down it keeps "down", entered from the default it loads
    // "left".
    const TStep steps[] = {
        {"black", kBlack, "default"},
        {"onto the way down", kDown, "down"},
        {"straight into the way left", kLeftEdge, "down"},
        {"on through it", kLeft, "down"},
        {"back", kDownEdge, "down"},
        {"a colour of no row", kUnlisted, "default"},
        {"the way left now loads its own", kLeft, "left"},
        {"and keeps it on the way down", kDown, "left"},
        {"black again", kBlack, "default"},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.what);
        f.moveOverScene(s.at);
        EXPECT_EQ(shown(), s.shown);
        EXPECT_EQ(f.w().arrows.cursorName(), s.shown);
        EXPECT_EQ(f.h.app.currentCursor(), f.w().Image1.cursor);
    }
}

TEST_F(PointerArrows, APressOnTheSceneThatLeavesItShowsTheDefaultCursor) {
    f.chooseVerb(1);
    f.moveOverScene(kDown);
    ASSERT_EQ(shown(), "down");
    // The press holds the mouse, so the moves off the scene still reach it.
    f.h.mouse(TInputKind::MouseDown, 8 + kDown.x, 8 + kDown.y);
    // The scene starts at 8, 8 in the window, so the press landed at 128, 128. This point is off
    // the mask, where the table expects a reset and not the last arrow kept.
    f.h.mouse(TInputKind::MouseMove, 600, 200);
    EXPECT_EQ(shown(), "default");
    f.h.mouse(TInputKind::MouseUp, 600, 200);
    EXPECT_EQ(shown(), "default");
}

TEST_F(PointerArrows, OnlyLookingShowsArrows) {
    f.hold(1);
    constexpr int noVerb = 0;
    constexpr int use = 5;
    // Looking comes last, so no arrow it loads can carry over into the checks of the other verbs,
    // and its own arrow shows that the same two moves do work.
    for (const int verb : {noVerb, 2, 3, 4, use, 1}) {
        SCOPED_TRACE(verb);
        // Use is chosen by a right press on an icon and not through chooseVerb, which is why
        // something is held first.
        if (verb == use) {
            f.pressIcon(1, TMouseButton::Right);
        } else if (verb != noVerb) {
            f.chooseVerb(verb);
        }
        ASSERT_EQ(f.in().verb, verb);
        // Passing over black first makes the move to kDown a change of colour for each verb.
        f.moveOverScene(kBlack);
        f.moveOverScene(kDown);
        EXPECT_EQ(shown(), verb == 1 ? "down" : "default");
    }
}

TEST_F(PointerArrows, AnArrowIsReadOnlyWhenItReplacesTheDefault) {
    f.chooseVerb(1);
    f.moveOverScene(kDown);
    const TCursorHandle loaded = entry();
    ASSERT_EQ(shown(), "down");

    // With the files gone a new read could only fail, so an unchanged handle in the entry shows
    // that these moves read nothing.
    removeArrowFiles();
    for (const TPoint p : {kDownEdge, kLeft, kDown}) {
        f.moveOverScene(p);
        EXPECT_EQ(entry(), loaded);
        EXPECT_EQ(f.w().Image1.cursor, TPointerArrows::kCustomCursor);
    }

    // Unreadable: the entry is emptied and the scene shows the standard arrow, with
    // no message; the file is not tried again until the cursor was the default.
    f.moveOverScene(kBlack);
    f.moveOverScene(kLeft);
    EXPECT_EQ(shown(), "standard");
    EXPECT_EQ(f.h.app.currentCursor(), TPointerArrows::kCustomCursor);
    // The scene keeps the custom cursor number although its entry is empty; imageFor then falls
    // back to the picture of crArrow.
    EXPECT_EQ(f.h.app.screen.imageFor(TPointerArrows::kCustomCursor), standardCursorImage(crArrow));
    EXPECT_EQ(f.h.errorText(), "");
    writeArrowFiles();
    // The files are back, but the cursor is still the custom one, so this move loads nothing. Only
    // after kUnlisted has put the default back does the next move read the file.
    f.moveOverScene(kDown);
    EXPECT_EQ(shown(), "standard");
    f.moveOverScene(kUnlisted);
    f.moveOverScene(kDown);
    EXPECT_EQ(shown(), "down");
}

TEST_F(PointerArrows, InFullScreenAMoveOverTheSceneTakesTheMenuBarAway) {
    f.moveOverScene(kBlack);
    EXPECT_EQ(f.w().menu(), &f.w().MainMenu1);
    // The test sets the field directly and expects the swap to MainMenu2 from the next move over
    // the scene. No verb is chosen, so the swap does not depend on looking.
    f.w().display.fullScreen = 1;
    f.moveOverScene(kDown);
    EXPECT_EQ(f.w().menu(), &f.w().MainMenu2);
}

}  // namespace
}  // namespace kiri
