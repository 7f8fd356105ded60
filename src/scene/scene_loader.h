// The scene picture of a page: which scene pack it shows, and reading that pack.
//
// A page names its scene by number, but several rooms change as the story moves
// on (a lifted tatami, a lit basement, a freed captive), and their pages then show
// another pack than the one they name. The room table in scene_loader.cpp says
// which.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/bitmap.h"
#include "story/story_ids.h"

namespace kiri {

// The scene value that shows no new picture: the game goes back to the page that
// was current when the player last acted in the room.
constexpr int kReturnScene = 99;

// What picks the scene pack of a page.
struct TSceneChoice {
    int scene = 0;
    int room = 0;
    int portrait = 0;
    int page = 0;
    std::array<std::int32_t, kFlagCount> flags{};  // the story flags, flag 1 first
    bool batteryShown = false;                     // the batteries' icon shows in the grid

    std::int32_t& flag(TStoryFlag k) { return flags.at(static_cast<std::size_t>(k - 1)); }
    std::int32_t flag(TStoryFlag k) const { return flags.at(static_cast<std::size_t>(k - 1)); }
};

// The number of the scene pack to open: the first alternative of the page's room
// whose conditions all hold, else the page's own scene. A flag counts as set at 1
// and as clear at 0; any other value is neither.
int chooseScenePicture(const TSceneChoice& choice);

// The bitmaps a scene load fills.
struct TSceneBitmaps {
    TBitmap& hotspotMask;
    TBitmap& sceneCopy;
    TBitmap& animFrame1;
    TBitmap& animFrame2;
};

// Reads the hotspot mask (entry 1) and the picture (entry 2) of a scene pack; for
// the animated scene also entries 3 and 4, from which the animated detail is cut
// into the two frames. Returns the idle animation the scene arms (0 none).
// Nothing changes unless the pack reads whole: a pack that fails halfway leaves
// the previous scene with its own mask, so clicks keep matching what shows.
int readScenePack(const std::string& fileName, int scene, const TSceneBitmaps& target);

}  // namespace kiri
