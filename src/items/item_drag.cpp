#include "items/item_drag.h"

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "interaction/action_panel.h"
#include "interaction/verbs.h"
#include "platform/image.h"
#include "platform/screen.h"

namespace kiri {

namespace {

constexpr int kSceneLeft = 8;
constexpr int kSceneTop = 8;
constexpr int kSceneWidth = 480;
constexpr int kSceneHeight = 360;
constexpr int kGridLeft = 500;

constexpr int kJoinedPage = 669;

bool within(TPoint p, int left, int top, int right, int bottom) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

}  // namespace

TPoint dropPoint(int left, int top) {
    if (left >= kGridLeft) return {left, top};
    return {left - kSceneLeft, top - kSceneTop};
}

bool dropOnScene(TPoint point) {
    return point.x < kSceneWidth && point.y < kSceneHeight;
}

bool jewelsJoin(int draggedItem, TPoint point, const TGameState& gameState) {
    // The icon's corner a few pixels into the other jewel's cell, bounds inclusive.
    const bool onCell = (draggedItem == itRedJewel && within(point, 555, 343, 581, 362)) ||
                        (draggedItem == itBlueJewel && within(point, 515, 375, 541, 394));
    return onCell && gameState.item(itJoinedJewel) == 0 && gameState.item(itBlueJewel) == 1 &&
           gameState.item(itRedJewel) == 1;
}

void TItemDrag::dgstart(TImage& icon, TMouseButton button, int x, int y) {
    TPlayContext& c = panel_.context();
    if (c.story.phase != phIdle) return;
    if (c.interaction.verb != vbUse) panel_.unlightVerb();
    c.interaction.verb = vbUse;
    c.Image1.cursor = crDefault;
    // A right press chooses "use" without picking anything up.
    if (button != TMouseButton::Left) return;
    grabX_ = x;
    grabY_ = y;
    draggedIcon_ = &icon;
    c.interaction.draggedItem = icon.tag;
    iconHomeLeft_ = icon.left();
    iconHomeTop_ = icon.top();
    screen_.cursor = crDrag;
}

void TItemDrag::dgmove(TImage& icon, int x, int y) {
    if (&icon != draggedIcon_) return;
    // The grabbed point stays under the pointer, wherever it goes.
    icon.setLeft(icon.left() + x - grabX_);
    icon.setTop(icon.top() + y - grabY_);
}

void TItemDrag::dgstop(TImage& icon, TMouseButton button) {
    const bool drop = &icon == draggedIcon_ && button == TMouseButton::Left;
    screen_.cursor = crDefault;
    if (!drop) {
        // Another button let go during a drag ends it; the icon must not stay
        // stranded where the pointer left it.
        if (draggedIcon_ != nullptr) {
            draggedIcon_->setLeft(iconHomeLeft_);
            draggedIcon_->setTop(iconHomeTop_);
        }
        draggedIcon_ = nullptr;
        return;
    }
    TPlayContext& c = panel_.context();
    const TPoint point = dropPoint(icon.left(), icon.top());
    c.interaction.clickX = point.x;
    c.interaction.clickY = point.y;
    // Home before anything is decided, so a page that follows finds the grid whole.
    icon.setLeft(iconHomeLeft_);
    icon.setTop(iconHomeTop_);
    draggedIcon_ = nullptr;
    if (!dropOnScene(point)) {
        if (jewelsJoin(c.interaction.draggedItem, point, c.gameState)) combineItems();
        return;
    }
    panel_.dispatchRoom();
}

void TItemDrag::combineItems() {
    TPlayContext& c = panel_.context();
    c.story.savedPage = c.gameState.currentPage();
    c.gameState.currentPage() = kJoinedPage;
    c.story.pendingItem = itJoinedJewel;
    c.gameState.item(itJoinedJewel) = 1;
    c.interaction.verb = vbNone;
    c.story.phase = phIdle;
    c.engine.enterPage();
}

void TItemDrag::showItemHint(std::string&, bool&, THintInfo& info) {
    info.color = kItemHintColor;
}

}  // namespace kiri
