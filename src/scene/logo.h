// The start-up logo: it brightens out of black, then darkens back into it.
#pragma once

#include "scene/scene_globals.h"
#include "scene/timed_step.h"

namespace kiri {

class TImage;

// Lowers every colour channel of the bitmap by `logoStep`, stopping at 0.
void darkenOneStep(TBitmap& bitmap, int logoStep);
// Lowers every colour channel by logoStep × logoLevel, stopping at 0: level 55 of
// step 5 turns any picture black.
void darkenToLevel(TBitmap& bitmap, int logoStep, int logoLevel);

// One Timer1 tick of the logo: hotspotMask holds the untouched logo, sceneCopy the
// shown one, and `screen` shows it. Finished after the fade-out, with the pause
// before the slides.
TTimedStep logoTick(TSceneGlobals& scene, TImage& screen);

}  // namespace kiri
