#include "items/pointer_feedback.h"

#include <array>

#include "interaction/action_panel.h"
#include "interaction/mask_palette.h"
#include "interaction/verbs.h"
#include "platform/cursor_file.h"
#include "platform/image.h"
#include "platform/screen.h"

namespace kiri {

namespace {

using namespace mask;

// A row holds when the story flag it names is 1. kAlways is no condition, and
// kCloseUp stands for "the captive's close-up has been shown".
constexpr int kAlways = 0;
constexpr int kCloseUp = -1;

struct TArrowRow {
    std::array<int, 5> rooms;       // 0 ends the list
    std::array<TColor, 2> colours;  // kNone fills the place a row leaves unused
    int flag;                       // a TStoryFlag, kAlways or kCloseUp
    TArrow arrow;
};

// The mask reads clInvalid off its picture (a pointer that holds the mouse and
// leaves the scene); an unused place must not match it there.
constexpr TColor kNone = clInvalid;

bool hasColour(const TArrowRow& row, TColor colour) {
    for (const TColor c : row.colours)
        if (c != kNone && c == colour) return true;
    return false;
}

constexpr TArrowRow kArrowRows[] = {
    {{1}, {red0, kNone}, flStudyDoorUnlocked, TArrow::left},
    {{1}, {green0, kNone}, kAlways, TArrow::down},
    {{1}, {red1, kNone}, kAlways, TArrow::left},
    {{1}, {red2, kNone}, kAlways, TArrow::up},
    {{1}, {red3, red4}, kAlways, TArrow::right},
    {{2, 3, 5, 6, 11}, {cyan, kNone}, kAlways, TArrow::down},
    {{4}, {darkBlue, kNone}, kAlways, TArrow::down},
    {{4}, {blue4, kNone}, flGardenDoorFoundOpen, TArrow::up},
    {{4}, {cyan, kNone}, kAlways, TArrow::down},
    {{7}, {red0, kNone}, kAlways, TArrow::up},
    {{7}, {blue0, kNone}, kAlways, TArrow::left},
    {{8}, {red0, kNone}, flTatamiOpeningSeen, TArrow::down},
    {{8}, {cyan, kNone}, kAlways, TArrow::down},
    {{9}, {red4, kNone}, flGuestRoomDoorUnlocked, TArrow::right},
    {{9}, {blue4, kNone}, flOwnersDoorUnlocked, TArrow::left},
    {{9}, {blue5, kNone}, kAlways, TArrow::left},
    {{10}, {red4, cyan}, kAlways, TArrow::down},
    {{12}, {red0, kNone}, kCloseUp, TArrow::left},
    {{12}, {red5, kNone}, kAlways, TArrow::up},
    {{12}, {blue3, kNone}, flBasementWallBroken, TArrow::up},
    {{21, 22, 30, 37}, {cyan, kNone}, kAlways, TArrow::down},
    {{23, 24}, {red5, cyan}, kAlways, TArrow::down},
    {{31, 32}, {dimRed, cyan}, kAlways, TArrow::down},
    {{33}, {red0, kNone}, flStoreroomDoorUnlocked, TArrow::up},
    {{33}, {magenta, kNone}, kAlways, TArrow::right},
    {{33}, {blue4, kNone}, kAlways, TArrow::left},
};

bool listed(const std::array<int, 5>& rooms, int room) {
    for (const int r : rooms)
        if (r == room && r != 0) return true;
    return false;
}

bool roomHasArrows(int room) {
    for (const TArrowRow& row : kArrowRows)
        if (listed(row.rooms, room)) return true;
    return false;
}

}  // namespace

const char* arrowFile(TArrow arrow) {
    constexpr const char* kFiles[] = {"left.ani", "up.ani", "right.ani", "down.ani"};
    return kFiles[static_cast<int>(arrow)];
}

const char* arrowName(TArrow arrow) {
    constexpr const char* kNames[] = {"left", "up", "right", "down"};
    return kNames[static_cast<int>(arrow)];
}

TPointerFeedback pointerFeedback(int room, TColor colour, const TGameState& gameState,
                                 int closeUpShown) {
    using TKind = TPointerFeedback::TKind;
    if (!roomHasArrows(room)) return {};
    // Once the car key is held the hallway's ways out no longer point anywhere.
    if (room == 1 && gameState.item(itCarKey) == 1) return {};
    for (const TArrowRow& row : kArrowRows) {
        if (!listed(row.rooms, room) || !hasColour(row, colour)) continue;
        const int condition = row.flag == kCloseUp  ? closeUpShown
                              : row.flag == kAlways ? 1
                                                    : gameState.flag(row.flag);
        if (condition != 1) return {};
        return {TKind::arrow, row.arrow};
    }
    return {TKind::reset};
}

void TPointerArrows::ONMM(int x, int y) {
    TPlayContext& c = panel_.context();
    if (c.interaction.verb != vbLook) return;
    const TPointerFeedback feedback =
        pointerFeedback(panel_.currentRoom(), c.scene.hotspotMask.canvas().pixel(x, y), c.gameState,
                        c.interaction.closeUpShown);
    switch (feedback.kind) {
        case TPointerFeedback::TKind::keep:
            break;
        case TPointerFeedback::TKind::reset:
            c.Image1.cursor = crDefault;
            break;
        case TPointerFeedback::TKind::arrow:
            // Between two arrow regions the first arrow stays.
            if (c.Image1.cursor == kCustomCursor) break;
            // A file that cannot be read clears the entry: the standard arrow shows.
            screen_.setCustomCursor(kCustomCursor,
                                    loadCursorFromFile(c.dataDir + arrowFile(feedback.arrow)));
            loaded_ = feedback.arrow;
            c.Image1.cursor = kCustomCursor;
            break;
    }
}

std::string TPointerArrows::cursorName() const {
    const TImage& scene = panel_.context().Image1;
    if (scene.cursor == kCustomCursor) return arrowName(loaded_);
    return scene.cursor == crDefault ? "default" : std::to_string(scene.cursor);
}

}  // namespace kiri
