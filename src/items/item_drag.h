// Using an item: the player drags its icon from the grid with the left button and
// lets go over the scene. The drop hands the room rules the item and the scene point
// under the icon's top-left corner (not under the pointer), with the verb "use".
// Dropping the red jewel on the blue one's cell, or the other way round, joins them.
#pragma once

#include <string>

#include "platform/hint.h"
#include "platform/input_event.h"
#include "platform/types.h"

namespace kiri {

class TActionPanel;
class TImage;
class TScreen;
struct TGameState;

// The hint window's colour for every hint the game shows: a light cyan.
inline constexpr TColor kItemHintColor = 0xFFFFAA;

// The point the room rules probe for an icon whose top-left corner lies at window
// point (left, top): scene coordinates over the scene and the strip, the window
// point itself from x 500 on, where the grid is (for the jewels).
TPoint dropPoint(int left, int top);
// Whether a drop at `point` falls on the 480x360 scene; only the far sides bound it,
// so a corner left of or above the scene still asks the room.
bool dropOnScene(TPoint point);
// Whether a drop outside the scene joins the two jewels: the red one (13) dropped on
// the blue one's cell or the blue one (11) on the red one's, both held and the joined
// jewel (17) not yet.
bool jewelsJoin(int draggedItem, TPoint point, const TGameState& gameState);

class TItemDrag {
public:
    TItemDrag(TActionPanel& panel, TScreen& screen) : panel_(panel), screen_(screen) {}

    // The mouse handlers of the 18 icons; x and y relative to the icon.
    void dgstart(TImage& icon, TMouseButton button, int x, int y);
    void dgmove(TImage& icon, int x, int y);
    void dgstop(TImage& icon, TMouseButton button);
    // The jewels joined: pages 669-672 tell it, then the game goes back where it was.
    void combineItems();
    // The application's hint-show handler.
    static void showItemHint(std::string& hint, bool& canShow, THintInfo& info);

private:
    TActionPanel& panel_;
    TScreen& screen_;
    TImage* draggedIcon_ = nullptr;
    int grabX_ = 0;
    int grabY_ = 0;
    int iconHomeLeft_ = 0;
    int iconHomeTop_ = 0;
};

}  // namespace kiri
