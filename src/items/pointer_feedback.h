// The direction arrows: while "look" is chosen, the pointer over a way out of the
// room (and a few places that lead on) becomes an animated arrow. Which colour of
// which room shows which arrow, and under which story flag, is one fixed table.
#pragma once

#include <string>

#include "engine/game_state.h"
#include "platform/cursor.h"
#include "platform/types.h"

namespace kiri {

class TActionPanel;
class TScreen;

enum class TArrow { left, up, right, down };

// The file of an arrow in the data folder: "left.ani" and so on.
const char* arrowFile(TArrow arrow);
// The script's name of an arrow: "left" and so on.
const char* arrowName(TArrow arrow);

// What the pointer over `colour` of the mask does to the scene cursor.
struct TPointerFeedback {
    enum class TKind { keep, reset, arrow };
    TKind kind = TKind::keep;
    TArrow arrow = TArrow::left;

    bool operator==(const TPointerFeedback&) const = default;
};

// The table's answer for `room`: keep the cursor in a room without arrows (and in
// room 1 once the car key is held) and where a row's condition fails; an arrow where
// a row matches; the default cursor for any other colour.
TPointerFeedback pointerFeedback(int room, TColor colour, const TGameState& gameState,
                                 int closeUpShown);

// The mouse-move handler of the scene. The arrow is read from its file only on the
// change from the default cursor; a moving pointer over arrows costs one pixel read.
class TPointerArrows {
public:
    // The arrows go into this entry of the screen's custom cursor list.
    static constexpr TCursor kCustomCursor = 1;

    TPointerArrows(TActionPanel& panel, TScreen& screen) : panel_(panel), screen_(screen) {}

    void ONMM(int x, int y);

    // The arrow the scene shows, for the scripts: "default", or the arrow loaded last.
    std::string cursorName() const;

private:
    TActionPanel& panel_;
    TScreen& screen_;
    TArrow loaded_ = TArrow::left;
};

}  // namespace kiri
