/*
 * Runs chooseScenePicture over a table of rooms, story flags and page context, and compares the
 * picture number it returns with the one each row expects. The loop builds a new TSceneChoice for
 * each row, writes the row's flags into it and asks for the picture, so nothing carries over from
 * one row to the next. Rows for the same room vary its conditions, which pins down both the
 * conditions and their order of precedence.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "scene/scene_loader.h"

namespace kiri {
namespace {

// Rows are filled in member order, so a tail of 35, 5, 0, 354, true means picture 35, scene 5,
// portrait 0, page 354 and battery shown.
struct Case {
    const char* what;
    int room;
    // The list refers to its pairs without owning them, so a Case must not outlive the array of
    // rows it is written in.
    std::initializer_list<std::pair<TStoryFlag, int>> flags;
    int picture;  // the pack chosen
    // Also the fallback result: when no alternative holds, the picture expected is the scene's own
    // number, as in the row where scene 25 gives 25.
    int scene = 5;
    int portrait = 0;
    int page = 300;
    bool battery = false;
};

TEST(SceneChoice, TheFirstAlternativeOfTheRoomThatHoldsPicksThePack) {
    // Flags set to 2 show that alternatives compare with exact values, not with "non-zero". Order
    // shows in room 12: with the captive held the answer is 12 even when lit and broken, and flag
    // 18 at 2 passes over the captive's alternatives but still reaches 13 when the light is at 1.
    const Case cases[] = {
        {"a room without alternatives", 1, {{flCaptiveFreed, 1}, {flTatamiLifted, 1}}, 5},
        {"the first page of the story", 25, {}, 25, 25},
        {"study, captive freed, with portrait 24", 2, {{flCaptiveFreed, 1}}, 15, 5, 24},
        {"study, captive freed", 2, {{flCaptiveFreed, 1}}, 34, 5, 3},
        {"study, captive held", 2, {{flCaptiveFreed, 0}}, 5, 5, 24},
        {"study, flag 18 at 2", 2, {{flCaptiveFreed, 2}}, 5},
        {"room 15 as the study, with portrait 24", 15, {{flCaptiveFreed, 1}}, 15, 5, 24},
        {"room 15 as the study", 15, {{flCaptiveFreed, 1}}, 34},
        {"wide room, costume handed over", 4, {{flCostumeSuitGiven, 1}}, 36},
        {"wide room, the bather shown", 4, {{flCostumeSuitGiven, 1}}, 5, 5, 19},
        {"wide room, scene 38", 4, {{flCostumeSuitGiven, 1}}, 38, 38},
        {"wide room, flag 20 at 2", 4, {{flCostumeSuitGiven, 2}}, 5},
        {"courtyard, pickaxe taken", 7, {{flPickaxeTaken, 1}}, 16},
        {"courtyard, rope tied", 7, {{flRopeTied, 1}}, 17},
        {"courtyard, both", 7, {{flRopeTied, 1}, {flPickaxeTaken, 1}}, 18},
        {"courtyard, neither", 7, {}, 5},
        {"courtyard, flag 9 at 2", 7, {{flRopeTied, 2}, {flPickaxeTaken, 1}}, 5},
        {"courtyard, flag 10 at 2", 7, {{flRopeTied, 1}, {flPickaxeTaken, 2}}, 5},
        {"Japanese room, tatami lifted", 8, {{flTatamiLifted, 1}}, 19},
        {"Japanese room, tatami down", 8, {}, 5},
        {"Japanese room, flag 7 at 2", 8, {{flTatamiLifted, 2}}, 5},
        {"bedroom, costume case shut", 10, {}, 26, 5, 0, 300, true},
        {"bedroom, case open, battery not taken", 10, {{flMascotCostumeOpened, 1}}, 10},
        {"bedroom, battery taken, page 355", 10, {{flMascotCostumeOpened, 1}}, 10, 5, 0, 355, true},
        {"bedroom, battery taken", 10, {{flMascotCostumeOpened, 1}}, 35, 5, 0, 354, true},
        {"bedroom, flag 13 at 2", 10, {{flMascotCostumeOpened, 2}}, 5, 5, 0, 300, true},
        {"basement close-up, whatever the flags",
         12,
         {{flCaptiveFreed, 1}, {flBasementLit, 1}, {flBasementWallBroken, 1}},
         20,
         20},
        {"basement, captive held", 12, {{flBasementLit, 1}, {flBasementWallBroken, 1}}, 12},
        {"basement, captive freed, dark", 12, {{flCaptiveFreed, 1}}, 27},
        {"basement, lit", 12, {{flCaptiveFreed, 1}, {flBasementLit, 1}}, 13},
        {"basement, wall broken",
         12,
         {{flCaptiveFreed, 1}, {flBasementLit, 1}, {flBasementWallBroken, 1}},
         14},
        {"basement, flag 18 at 2 and lit", 12, {{flCaptiveFreed, 2}, {flBasementLit, 1}}, 13},
        {"basement, flag 18 at 2", 12, {{flCaptiveFreed, 2}}, 5},
        {"basement, flag 12 at 2", 12, {{flCaptiveFreed, 1}, {flBasementLit, 2}}, 5},
        {"basement, flag 19 at 2",
         12,
         {{flCaptiveFreed, 1}, {flBasementLit, 1}, {flBasementWallBroken, 2}},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSceneChoice choice{.scene = c.scene,
                            .room = c.room,
                            .portrait = c.portrait,
                            .page = c.page,
                            .batteryShown = c.battery};
        // Flags the row does not name keep the value a new choice starts with.
        for (auto [flag, value] : c.flags) choice.flag(flag) = value;
        EXPECT_EQ(chooseScenePicture(choice), c.picture);
    }
}

}  // namespace
}  // namespace kiri
