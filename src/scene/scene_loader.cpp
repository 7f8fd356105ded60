#include "scene/scene_loader.h"

#include <utility>

#include "platform/image_pack.h"

namespace kiri {

namespace {

enum class TTest : std::uint8_t {
    None,
    FlagSet,
    FlagClear,
    PortraitIs,
    PortraitIsNot,
    SceneIs,
    SceneIsNot,
    BatteryShown,
    BatteryHidden,
    PageIs,
    PageIsNot,
};

struct TCheck {
    TTest test = TTest::None;
    int value = 0;  // a TStoryFlag, a portrait, a scene or a page
};

// One alternative picture of a room: the first row of the room whose checks all
// hold picks its pack.
struct TAlternative {
    int room;
    int picture;
    std::array<TCheck, 3> checks;
};

using enum TTest;

constexpr TAlternative kAlternatives[] = {
    // The study once the captive is free; room 15 shares its pictures.
    {2, 15, {{{FlagSet, flCaptiveFreed}, {PortraitIs, 24}}}},
    {2, 34, {{{FlagSet, flCaptiveFreed}, {PortraitIsNot, 24}}}},
    {15, 15, {{{FlagSet, flCaptiveFreed}, {PortraitIs, 24}}}},
    {15, 34, {{{FlagSet, flCaptiveFreed}, {PortraitIsNot, 24}}}},
    // The wide room without the costume, except while the bather is shown.
    {4, 36, {{{FlagSet, flCostumeSuitGiven}, {PortraitIsNot, 19}, {SceneIsNot, 38}}}},
    // The courtyard: the rope at the pillar, the pickaxe gone.
    {7, 16, {{{FlagClear, flRopeTied}, {FlagSet, flPickaxeTaken}}}},
    {7, 17, {{{FlagSet, flRopeTied}, {FlagClear, flPickaxeTaken}}}},
    {7, 18, {{{FlagSet, flRopeTied}, {FlagSet, flPickaxeTaken}}}},
    // The Japanese room with the tatami lifted.
    {8, 19, {{{FlagSet, flTatamiLifted}}}},
    // The bedroom: the costume case shut, open, and open with the battery taken
    // (page 355 still shows the battery in its place).
    {10, 26, {{{FlagClear, flMascotCostumeOpened}}}},
    {10, 10, {{{FlagSet, flMascotCostumeOpened}, {BatteryHidden}}}},
    {10, 10, {{{FlagSet, flMascotCostumeOpened}, {BatteryShown}, {PageIs, 355}}}},
    {10, 35, {{{FlagSet, flMascotCostumeOpened}, {BatteryShown}, {PageIsNot, 355}}}},
    // The basement: its close-up always, then dark, lit, and with the wall broken.
    {12, 20, {{{SceneIs, 20}}}},
    {12, 12, {{{FlagClear, flCaptiveFreed}}}},
    {12, 27, {{{FlagSet, flCaptiveFreed}, {FlagClear, flBasementLit}}}},
    {12, 13, {{{FlagSet, flBasementLit}, {FlagClear, flBasementWallBroken}}}},
    {12, 14, {{{FlagSet, flBasementWallBroken}}}},
};

bool holds(const TCheck& check, const TSceneChoice& c) {
    switch (check.test) {
        case None:
            return true;
        case FlagSet:
            return c.flag(TStoryFlag{check.value}) == 1;
        case FlagClear:
            return c.flag(TStoryFlag{check.value}) == 0;
        case PortraitIs:
            return c.portrait == check.value;
        case PortraitIsNot:
            return c.portrait != check.value;
        case SceneIs:
            return c.scene == check.value;
        case SceneIsNot:
            return c.scene != check.value;
        case BatteryShown:
            return c.batteryShown;
        case BatteryHidden:
            return !c.batteryShown;
        case PageIs:
            return c.page == check.value;
        case PageIsNot:
            return c.page != check.value;
    }
    return false;
}

// The scene with an idle animation, the detail its frames show, and the kind the
// timer plays for it.
constexpr int kAnimatedScene = 6;
constexpr TRect kAnimatedDetail{128, 72, 297, 161};
constexpr int kSceneAnimation = 1;

void cutFrame(const TBitmap& from, TBitmap& frame) {
    const TRect& r = kAnimatedDetail;
    frame.canvas().copyRect({0, 0, r.width(), r.height()}, from, r);
}

}  // namespace

int chooseScenePicture(const TSceneChoice& choice) {
    for (const TAlternative& a : kAlternatives) {
        if (a.room != choice.room) continue;
        bool all = true;
        for (const TCheck& check : a.checks) all = all && holds(check, choice);
        if (all) return a.picture;
    }
    return choice.scene;
}

int readScenePack(const std::string& fileName, int scene, const TSceneBitmaps& target) {
    const bool animated = scene == kAnimatedScene;
    TBitmap mask;
    TBitmap picture;
    TBitmap frame1;
    TBitmap frame2;
    {
        TImagePackReader pack(fileName);
        pack.readNext(mask);
        pack.readNext(picture);
        if (animated) {
            pack.readNext(frame1);
            pack.readNext(frame2);
        }
    }
    target.hotspotMask = std::move(mask);
    target.sceneCopy = std::move(picture);
    if (!animated) return 0;
    cutFrame(frame1, target.animFrame1);
    cutFrame(frame2, target.animFrame2);
    return kSceneAnimation;
}

}  // namespace kiri
