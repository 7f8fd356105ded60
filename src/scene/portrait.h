// Character portraits: a portrait pack holds two full scene-sized layers, a
// silhouette (the figure white on black) and the figure on white, so a figure
// stands wherever it was drawn in the scene area. Two portraits also carry two
// frames of a small animated detail.
#pragma once

#include <string>

#include "platform/bitmap.h"

namespace kiri {

// Lays a portrait over the scene in `target`, over `area`: the scene is copied in,
// the silhouette ORed over it turns the figure's place white, and the figure ANDed
// over that gives it its colours while the white around it leaves the scene as it
// was. The copy mode of `target` ends as a plain copy.
void composePortrait(const TBitmap& scene, const TBitmap& silhouette, const TBitmap& figure,
                     TCanvas& target, const TRect& area);

// The frames a portrait load fills.
struct TPortraitFrames {
    TBitmap& animFrame1;
    TBitmap& animFrame2;
};

// Reads portrait `portrait` from its pack and composes it over `scene` into
// `target` (see composePortrait). For an animated portrait the two frames of its
// detail are cut into `frames`. Returns the idle animation the portrait arms (0
// none). A pack that fails to read changes nothing.
int loadPortraitPack(const std::string& fileName, int portrait, const TBitmap& scene,
                     TCanvas& target, const TRect& area, const TPortraitFrames& frames);

}  // namespace kiri
