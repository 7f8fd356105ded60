/*
 * Reads a character portrait from its pack and lays it over the scene. loadPortraitPack reads all
 * the layers first, then cuts out the animation frames if the portrait has them, and last calls
 * composePortrait to draw. The number it returns is the kind that idle_animation.cpp plays with
 * those frames.
 */
#include "scene/portrait.h"

#include "platform/image_pack.h"

namespace kiri {

namespace {

// A portrait whose pack carries two frames of an animated detail: where the detail
// lies in the scene, and the kind of idle animation the timer plays for it.
struct TAnimatedPortrait {
    int portrait;
    TRect detail;
    int animation;
};

constexpr TAnimatedPortrait kAnimatedPortraits[] = {
    {19, {160, 128, 273, 185}, 3},
    {25, {184, 152, 305, 217}, 2},
};

const TAnimatedPortrait* animatedPortrait(int portrait) {
    for (const TAnimatedPortrait& a : kAnimatedPortraits)
        if (a.portrait == portrait) return &a;
    return nullptr;
}

}  // namespace

void composePortrait(const TBitmap& scene, const TBitmap& silhouette, const TBitmap& figure,
                     TCanvas& target, const TRect& area) {
    target.copyMode = TCopyMode::SrcCopy;
    target.copyRect(area, scene, area);
    // The OR must come before the AND. Inside the figure 0x40 | 0xFF = 0xFF, and 0xFF & 0x7A =
    // 0x7A, the figure's colour; outside it 0x40 | 0x00 = 0x40, and 0x40 & 0xFF = 0x40, the scene.
    target.copyMode = TCopyMode::SrcPaint;
    target.copyRect(area, silhouette, area);
    target.copyMode = TCopyMode::SrcAnd;
    target.copyRect(area, figure, area);
    target.copyMode = TCopyMode::SrcCopy;
}

int loadPortraitPack(const std::string& fileName, int portrait, const TBitmap& scene,
                     TCanvas& target, const TRect& area, const TPortraitFrames& frames) {
    const TAnimatedPortrait* animated = animatedPortrait(portrait);
    TBitmap silhouette;
    TBitmap figure;
    TBitmap frame1;
    TBitmap frame2;
    {
        // Every read comes before any drawing, so an exception from a short or damaged pack leaves
        // target and frames untouched.
        TImagePackReader pack(fileName);
        pack.readNext(silhouette);
        pack.readNext(figure);
        if (animated != nullptr) {
            pack.readNext(frame1);
            pack.readNext(frame2);
        }
    }
    if (animated != nullptr) {
        const TRect& r = animated->detail;
        const TRect at{0, 0, r.width(), r.height()};
        // The frames are scene-sized, but only the detail is kept, moved to the top-left corner
        // where the animation expects it: for portrait 19 an area of 113 by 57.
        frames.animFrame1.canvas().copyRect(at, frame1, r);
        frames.animFrame2.canvas().copyRect(at, frame2, r);
    }
    composePortrait(scene, silhouette, figure, target, area);
    return animated != nullptr ? animated->animation : 0;
}

}  // namespace kiri
