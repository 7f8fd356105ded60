#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "scene/scene_loader.h"

namespace kiri {
namespace {

struct Case {
    const char* what;
    int room;
    std::initializer_list<std::pair<int, int>> flags;  // story flag, value
    int picture;                                       // the pack chosen
    int scene = 5;
    int portrait = 0;
    int page = 300;
    bool battery = false;
};

TEST(SceneChoice, TheFirstAlternativeOfTheRoomThatHoldsPicksThePack) {
    const Case cases[] = {
        {"a room without alternatives", 1, {{18, 1}, {7, 1}}, 5},
        {"the first page of the story", 25, {}, 25, 25},
        {"study, captive freed, with portrait 24", 2, {{18, 1}}, 15, 5, 24},
        {"study, captive freed", 2, {{18, 1}}, 34, 5, 3},
        {"study, captive held", 2, {{18, 0}}, 5, 5, 24},
        {"study, flag 18 at 2", 2, {{18, 2}}, 5},
        {"room 15 as the study, with portrait 24", 15, {{18, 1}}, 15, 5, 24},
        {"room 15 as the study", 15, {{18, 1}}, 34},
        {"wide room, costume handed over", 4, {{20, 1}}, 36},
        {"wide room, the bather shown", 4, {{20, 1}}, 5, 5, 19},
        {"wide room, scene 38", 4, {{20, 1}}, 38, 38},
        {"wide room, flag 20 at 2", 4, {{20, 2}}, 5},
        {"courtyard, pickaxe taken", 7, {{10, 1}}, 16},
        {"courtyard, rope tied", 7, {{9, 1}}, 17},
        {"courtyard, both", 7, {{9, 1}, {10, 1}}, 18},
        {"courtyard, neither", 7, {}, 5},
        {"courtyard, flag 9 at 2", 7, {{9, 2}, {10, 1}}, 5},
        {"courtyard, flag 10 at 2", 7, {{9, 1}, {10, 2}}, 5},
        {"Japanese room, tatami lifted", 8, {{7, 1}}, 19},
        {"Japanese room, tatami down", 8, {}, 5},
        {"Japanese room, flag 7 at 2", 8, {{7, 2}}, 5},
        {"bedroom, costume case shut", 10, {}, 26, 5, 0, 300, true},
        {"bedroom, case open, battery not taken", 10, {{13, 1}}, 10},
        {"bedroom, battery taken, page 355", 10, {{13, 1}}, 10, 5, 0, 355, true},
        {"bedroom, battery taken", 10, {{13, 1}}, 35, 5, 0, 354, true},
        {"bedroom, flag 13 at 2", 10, {{13, 2}}, 5, 5, 0, 300, true},
        {"basement close-up, whatever the flags", 12, {{18, 1}, {12, 1}, {19, 1}}, 20, 20},
        {"basement, captive held", 12, {{12, 1}, {19, 1}}, 12},
        {"basement, captive freed, dark", 12, {{18, 1}}, 27},
        {"basement, lit", 12, {{18, 1}, {12, 1}}, 13},
        {"basement, wall broken", 12, {{18, 1}, {12, 1}, {19, 1}}, 14},
        {"basement, flag 18 at 2 and lit", 12, {{18, 2}, {12, 1}}, 13},
        {"basement, flag 18 at 2", 12, {{18, 2}}, 5},
        {"basement, flag 12 at 2", 12, {{18, 1}, {12, 2}}, 5},
        {"basement, flag 19 at 2", 12, {{18, 1}, {12, 1}, {19, 2}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSceneChoice choice{.scene = c.scene,
                            .room = c.room,
                            .portrait = c.portrait,
                            .page = c.page,
                            .batteryShown = c.battery};
        for (auto [flag, value] : c.flags) choice.flags[static_cast<std::size_t>(flag)] = value;
        EXPECT_EQ(chooseScenePicture(choice), c.picture);
    }
}

}  // namespace
}  // namespace kiri
