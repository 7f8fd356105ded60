// The opening: twelve full-window slides "t2.dat" to "t13.dat" before the title.
// Even slides cut in with a sound; odd ones wipe in with growing stripes.
#pragma once

#include <string>

#include "scene/scene_globals.h"
#include "scene/timed_step.h"

namespace kiri {

class TImage;

// One Timer1 tick of the opening on `screen`; the slide is read into hotspotMask.
// Finished once the last slide is in: the caller then shows the title. A slide
// that cannot be read is reported once and left out.
TTimedStep openingTick(TSceneGlobals& scene, TImage& screen, const std::string& dataDir,
                       const TLoadRunner& tryLoad);

}  // namespace kiri
