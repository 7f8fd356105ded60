// The idle animations: a small frame loop inside one rectangle of the visible scene,
// played by Timer1 on a fixed 100-tick schedule. Scene 6 has one (kind 1), and so
// do portraits 25 (kind 2) and 19 (kind 3).
#pragma once

#include "scene/scene_globals.h"

namespace kiri {

class TImage;

// The animation's share of a Timer1 tick: with an animation running, advances
// animTick and draws on Image1 what the schedule says. A restore puts the scene
// (kind 1, from sceneCopy) or the portrait's rectangle (kinds 2 and 3, from Image3)
// back.
void animationTick(TSceneGlobals& scene, TImage& Image1, const TImage& Image3);

}  // namespace kiri
