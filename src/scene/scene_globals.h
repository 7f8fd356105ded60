// The scene's engine globals. They live here, below the story engine, because the
// scene's routines take them; the main window owns the one instance.
#pragma once

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiri {

// Scene presentation: the work bitmaps, the idle animation, logo, opening and ending.
struct TSceneGlobals {
    TBitmap hotspotMask;
    TBitmap sceneCopy;
    TBitmap animFrame1;
    TBitmap animFrame2;
    TRect sceneRect{0, 0, 480, 360};
    int pendingAnim = 0;
    int activeAnim = 0;
    int animTick = 0;
    int logoFadeDown = 1;
    int logoLevel = 55;
    int logoStep = 5;
    int logoTurned = 0;
    int openingPicture = 2;
    int openingLoad = 1;
    int openingStep = 0;
    int endingPicture = 2;
    int endingTicks = 0;  // not 0 once the ending has begun; page entry then stops
    int endingStage = 0;
};

}  // namespace kiri
