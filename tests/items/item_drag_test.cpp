/*
 * Checks what pressing, carrying and dropping an inventory icon does to the window and the game.
 * The tests hold items, send mouse events to their icons and read back the cursor, verb, dragged
 * item, probed point and page. A drop on the scene is judged by the icon's top-left corner,
 * through the hotspot mask and the rules of room 1, while a jewel dropped on the other jewel's
 * cell joins the two. Picking up needs free play, and tests that loop over several drops put the
 * state back between them.
 */
#include "items/item_drag.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "interaction/mask_palette.h"
#include "items/free_play.h"

namespace kiri {
namespace {

using test::TFreePlay;

// Room 1 of the shipped rules: key 1 dropped on red0 while the study is locked says
// page 10, any other drop page 12. The red0 patch holds scene point (92, 42).
const std::vector<test::TRegion> kDoorMask = {{{90, 40, 95, 45}, mask::red0}};

class ItemDrag : public ::testing::Test {
protected:
    ItemDrag() {
        // Pages without text, so a drop that leads to one is back in free play at once and the
        // next drag can start.
        f.quietPage(10, 1);
        f.quietPage(12, 1);
        f.quietPage(669, 1);
    }
    // Back at the start with nothing decided yet.
    void reset() {
        // Only the page number is written; the page is not entered, so none of its steps run.
        // Verb, dragged item and clicked point keep their last values.
        f.h.page() = TFreePlay::kStart;
        f.h.s().savedPage = 0;
        f.h.s().pendingItem = 0;
        f.w().gameState.flag(1) = 0;
        f.w().gameState.item(17) = 0;
    }
    TFreePlay f{1, kDoorMask};
};

TEST_F(ItemDrag, TheDropProbesTheSceneUnderTheIconsCorner) {
    f.hold(1);
    struct TCase {
        const char* what;
        TPoint corner;  // window point
        TPoint grab;    // where the pointer holds the icon
        TPoint probe;
        int page;  // kStart: no rule ran
    };
    const int none = TFreePlay::kStart;
    // Over the scene the probe is the icon's corner less 8 each way, so (100, 50) gives (92, 42)
    // on the red patch wherever the icon is held. A corner at (95, 45) probes (87, 37), off the
    // patch, although the pointer is at (100, 50). The scene is 480 by 360, so (479, 359) still
    // runs a rule, while x 480 or y 360 does not. Points left of or above it do run one. On the
    // panel the window point is kept without the offset.
    const TCase cases[] = {
        {"on the door, held by the corner", {100, 50}, {0, 0}, {92, 42}, 10},
        {"on the door, held by the far corner", {100, 50}, {31, 31}, {92, 42}, 10},
        {"on the door, held in the middle", {100, 50}, {16, 9}, {92, 42}, 10},
        {"the pointer on the door, the corner beside it", {95, 45}, {5, 5}, {87, 37}, 12},
        {"the scene's last pixel", {487, 367}, {4, 4}, {479, 359}, 12},
        {"just right of the scene", {488, 100}, {4, 4}, {480, 92}, none},
        {"right of the scene", {490, 50}, {4, 4}, {482, 42}, none},
        {"left of the scene", {4, 50}, {16, 9}, {-4, 42}, 12},
        {"far left of the scene", {-10, 50}, {16, 9}, {-18, 42}, 12},
        {"above the scene", {100, 2}, {4, 16}, {92, -6}, 12},
        {"over the message strip", {100, 368}, {4, 4}, {92, 360}, none},
        {"on the panel", {520, 100}, {4, 4}, {520, 100}, none},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        f.drag(1, c.corner, c.grab);
        EXPECT_EQ(f.in().clickX, c.probe.x);
        EXPECT_EQ(f.in().clickY, c.probe.y);
        EXPECT_EQ(f.in().draggedItem, 1);
        EXPECT_EQ(f.h.page(), c.page);
        EXPECT_EQ(f.w().gameState.flag(1), c.page == 10 ? 1 : 0);
        // Home again, whatever became of the drop.
        EXPECT_EQ(f.icon(1).left(), 512);
        EXPECT_EQ(f.icon(1).top(), 240);
        EXPECT_EQ(f.h.app.screen.cursor, crDefault);
        EXPECT_EQ(f.h.errorText(), "");
    }
}

TEST_F(ItemDrag, TheJewelsJoinOnlyWithTheCornerOnTheOtherJewelsCell) {
    f.hold(11);
    f.hold(13);
    struct TCase {
        int item;
        TPoint corner;
        bool joins;
    };
    // The corner must lie 3 to 29 right of and 7 to 26 below the other cell's corner, both ends
    // included. For the blue cell at (552, 336) that is x 555 to 581 and y 343 to 362; for the red
    // cell at (512, 368) it is x 515 to 541 and y 375 to 394.
    const TCase cases[] = {
        // The red jewel onto the blue one's cell (552, 336).
        {13, {555, 343}, true},
        {13, {581, 362}, true},
        {13, {555, 362}, true},
        {13, {554, 343}, false},
        {13, {582, 362}, false},
        {13, {555, 342}, false},
        {13, {581, 363}, false},
        // The blue jewel onto the red one's cell (512, 368).
        {11, {515, 375}, true},
        {11, {541, 394}, true},
        {11, {514, 375}, false},
        {11, {542, 394}, false},
        {11, {515, 374}, false},
        {11, {541, 395}, false},
        // Only the two jewels join.
        {1, {555, 343}, false},
        {13, {515, 375}, false},
    };
    f.hold(1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " at " << c.corner.x << ", " << c.corner.y);
        reset();
        f.drag(c.item, c.corner);
        EXPECT_EQ(f.h.page(), c.joins ? 669 : TFreePlay::kStart);
        EXPECT_EQ(f.w().gameState.item(17), c.joins ? 1 : 0);
        EXPECT_EQ(f.h.s().pendingItem, c.joins ? 17 : 0);
        // A join remembers the page it was made on and clears the verb; a drop that joins nothing
        // leaves the verb at 5, which is "use".
        EXPECT_EQ(f.h.s().savedPage, c.joins ? TFreePlay::kStart : 0);
        EXPECT_EQ(f.in().verb, c.joins ? 0 : 5);
        EXPECT_EQ(f.h.phase(), phIdle);
        // Joining takes neither jewel away; it only adds item 17.
        EXPECT_EQ(f.w().gameState.item(11), 1);
        EXPECT_EQ(f.w().gameState.item(13), 1);
    }
}

TEST_F(ItemDrag, TheJewelsDoNotJoinTwiceNorWithOneOfThemMissing) {
    struct TCase {
        const char* what;
        int blue, red, joined;
    };
    const TCase cases[] = {
        {"already joined", 1, 1, 1},
        {"no blue jewel", 0, 1, 0},
        {"no red jewel", 1, 0, 0},
    };
    f.hold(11);
    f.hold(13);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [item, corner] :
             {std::pair{13, TPoint{560, 350}}, std::pair{11, TPoint{520, 380}}}) {
            reset();
            // Set after reset(), which clears item 17. The icons stay shown from hold() even when
            // an item is set to 0, so there is still an icon to drag.
            f.w().gameState.item(11) = c.blue;
            f.w().gameState.item(13) = c.red;
            f.w().gameState.item(17) = c.joined;
            f.drag(item, corner);
            EXPECT_EQ(f.h.page(), TFreePlay::kStart);
            EXPECT_EQ(f.w().gameState.item(17), c.joined);
            EXPECT_EQ(f.h.s().pendingItem, 0);
        }
    }
}

TEST_F(ItemDrag, AClickOnAnIconChoosesItsUseAndEndsOnItsOwnCell) {
    f.hold(5);
    f.chooseVerb(1);
    f.w().Image1.cursor = TPointerArrows::kCustomCursor;
    const TRect cell = f.icon(5).boundsRect();
    f.pause();
    f.h.mouse(TInputKind::MouseDown, cell.left + 10, cell.top + 10);
    EXPECT_EQ(f.h.app.screen.cursor, crDrag);
    EXPECT_EQ(f.w().Image1.cursor, crDefault);
    f.h.mouse(TInputKind::MouseUp, cell.left + 10, cell.top + 10);
    EXPECT_EQ(f.h.app.screen.cursor, crDefault);
    EXPECT_EQ(f.in().verb, 5);
    EXPECT_EQ(f.in().draggedItem, 5);
    // The corner of the icon's own cell, not the pointer at (562, 282).
    EXPECT_EQ(f.in().clickX, 552);
    EXPECT_EQ(f.in().clickY, 272);
    EXPECT_EQ(f.icon(5).boundsRect(), cell);
    EXPECT_EQ(f.h.page(), TFreePlay::kStart);
    EXPECT_NE(f.w().Imagelook.picture().canvas().pixel(0, 0), test::kLitButton);
}

TEST_F(ItemDrag, ARightPressChoosesUseWithoutPickingAnythingUp) {
    f.hold(5);
    f.chooseVerb(3);
    f.w().Image1.cursor = TPointerArrows::kCustomCursor;
    const TRect cell = f.icon(5).boundsRect();
    f.pause();
    f.h.mouse(TInputKind::MouseDown, cell.left + 10, cell.top + 10, TMouseButton::Right);
    EXPECT_EQ(f.in().verb, 5);
    EXPECT_NE(f.w().Imagehit.picture().canvas().pixel(0, 0), test::kLitButton);
    EXPECT_EQ(f.w().Image1.cursor, crDefault);
    EXPECT_EQ(f.h.app.screen.cursor, crDefault);
    // Carried over the door and let go: nothing moves and nothing is asked.
    f.h.mouse(TInputKind::MouseMove, 100, 50, TMouseButton::Right);
    EXPECT_EQ(f.icon(5).boundsRect(), cell);
    f.h.mouse(TInputKind::MouseUp, 100, 50, TMouseButton::Right);
    EXPECT_EQ(f.icon(5).boundsRect(), cell);
    // The right press sets the verb but not the dragged item, and with no drop the clicked point
    // stays at 0.
    EXPECT_EQ(f.in().draggedItem, 0);
    EXPECT_EQ(f.in().clickX, 0);
    EXPECT_EQ(f.h.page(), TFreePlay::kStart);

    // With "use" already chosen no button picture is loaded again.
    for (const char* verb : test::kVerbNames) f.h.data.remove(std::string(verb) + "1.bmp");
    f.pressIcon(5, TMouseButton::Right);
    f.pressIcon(5, TMouseButton::Left);
    EXPECT_EQ(f.h.errorText(), "");
    EXPECT_EQ(f.in().verb, 5);
    EXPECT_EQ(f.in().draggedItem, 5);
}

TEST_F(ItemDrag, NothingIsPickedUpWhileTheStoryRuns) {
    f.hold(1);
    f.chooseVerb(2);
    f.textPage(500, 1);
    f.h.enter(500);
    ASSERT_EQ(f.h.phase(), phTyping);
    const TRect cell = f.icon(1).boundsRect();
    // Pressed 4 from the icon's corner and moved to (104, 54), which would put the corner at (100,
    // 50), over the red patch; in free play the same drag leads to page 10.
    f.h.mouse(TInputKind::MouseDown, cell.left + 4, cell.top + 4);
    f.h.mouse(TInputKind::MouseMove, 104, 54);
    EXPECT_EQ(f.icon(1).boundsRect(), cell);
    f.h.mouse(TInputKind::MouseUp, 104, 54);
    EXPECT_EQ(f.icon(1).boundsRect(), cell);
    EXPECT_EQ(f.in().verb, 2);
    EXPECT_EQ(f.w().Imageget.picture().canvas().pixel(0, 0), test::kLitButton);
    EXPECT_EQ(f.in().draggedItem, 0);
    EXPECT_EQ(f.in().clickX, 0);
    EXPECT_EQ(f.h.page(), 500);
    EXPECT_EQ(f.h.app.screen.cursor, crDefault);
}

TEST_F(ItemDrag, AnIconsHintShowsOnLightCyan) {
    f.hold(2);
    const TRect cell = f.icon(2).boundsRect();
    f.h.mouse(TInputKind::MouseMove, cell.left + 10, cell.top + 10);
    f.h.runFor(600);
    ASSERT_TRUE(f.h.app.hintWindow().has_value());
    EXPECT_EQ(f.h.app.hintWindow()->text, "刃こぼれしているナイフ");
    // TColor holds blue in the high byte and red in the low one, so this is red AA, green FF and
    // blue FF.
    EXPECT_EQ(f.h.app.hintWindow()->color, TColor{0xFFFFAA});
}

}  // namespace
}  // namespace kiri
