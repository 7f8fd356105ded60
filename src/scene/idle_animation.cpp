/*
 * Runs a small looping animation on Image1, one step per timer tick. animationTick takes the
 * running kind from activeAnim, advances animTick and looks the new value up in kSchedule to
 * decide what to copy. Frames come from animFrame1 and animFrame2, which must be filled before a
 * kind is set. Ticks that are not in the schedule leave the picture as it is.
 */
#include "scene/idle_animation.h"

#include <array>

#include "platform/image.h"

namespace kiri {

namespace {

constexpr int kCycleTicks = 100;

enum class TFrameAction { None, Restore, Frame1, Frame2 };

struct TScheduleEntry {
    int tick;
    TFrameAction action;
};

// Once frame 1, frame 2, frame 1 and back; later the same twice in a row.
constexpr std::array<TScheduleEntry, 13> kSchedule{{
    {1, TFrameAction::Restore},
    {20, TFrameAction::Frame1},
    {21, TFrameAction::Frame2},
    {22, TFrameAction::Frame1},
    {23, TFrameAction::Restore},
    {40, TFrameAction::Frame1},
    {41, TFrameAction::Frame2},
    {42, TFrameAction::Frame1},
    {43, TFrameAction::Restore},
    {45, TFrameAction::Frame1},
    {46, TFrameAction::Frame2},
    {47, TFrameAction::Frame1},
    {48, TFrameAction::Restore},
}};

struct TAnimationKind {
    // For the portrait kinds this must equal the detail rectangle in portrait.cpp, which cuts the
    // frames to that size; change both together.
    TRect target;        // in Image1; the frames hold it from their top-left corner
    bool restoresScene;  // from sceneCopy over the whole scene, else from Image3
};

// Kinds 1 to 3: scene 6, portrait 25, portrait 19.
constexpr std::array<TAnimationKind, 3> kKinds{{
    {{128, 72, 297, 161}, true},
    {{184, 152, 305, 217}, false},
    {{160, 128, 273, 185}, false},
}};

TFrameAction actionAt(int tick) {
    for (const TScheduleEntry& e : kSchedule)
        if (e.tick == tick) return e.action;
    return TFrameAction::None;
}

}  // namespace

void animationTick(TSceneGlobals& sc, TImage& Image1, const TImage& Image3) {
    // Zero means no animation. The range check also keeps activeAnim - 1 a valid index into
    // kKinds.
    if (sc.activeAnim <= 0 || sc.activeAnim > static_cast<int>(kKinds.size())) return;
    const TAnimationKind& kind = kKinds[static_cast<std::size_t>(sc.activeAnim - 1)];
    // Counted before the lookup, so a loop starting from 0 meets the entry for tick 1 first, a
    // restore that clears any frame left over.
    ++sc.animTick;
    const TRect& t = kind.target;
    // The frame's own rectangle, moved to the origin: for kind 1 it is 297 - 128 = 169 wide and
    // 161 - 72 = 89 high.
    const TRect frame{0, 0, t.width(), t.height()};
    switch (actionAt(sc.animTick)) {
        case TFrameAction::Restore:
            if (kind.restoresScene)
                Image1.canvas().copyRect(sc.sceneRect, sc.sceneCopy, sc.sceneRect);
            else
                Image1.canvas().copyRect(t, Image3.picture(), t);
            break;
        case TFrameAction::Frame1:
            Image1.canvas().copyRect(t, sc.animFrame1, frame);
            break;
        case TFrameAction::Frame2:
            Image1.canvas().copyRect(t, sc.animFrame2, frame);
            break;
        case TFrameAction::None:
            break;
    }
    // Tick 100 wraps to 0, so the next call is tick 1 again. After the last entry, at 48, the
    // picture rests until then.
    if (sc.animTick == kCycleTicks) sc.animTick = 0;
}

}  // namespace kiri
