// The ending: three cycles of a picture "c" N ".dat" on one half of the window and
// a text "M" N ".bmp" rising on the other, the halves changing sides between
// cycles, then the final picture "end.dat" over the whole window.
#pragma once

#include <string>

#include "scene/scene_globals.h"
#include "scene/timed_step.h"

namespace kiri {

class TImage;
class TPaintBox;

// The controls of the ending: the two halves (Image6 starts left, Image2 right),
// the picture of the next cycle (Image3), the text (Image4), the final picture
// (Image7) and the wait icon that covers the window under it.
struct TEndingControls {
    TImage& Image2;
    TImage& Image3;
    TImage& Image4;
    TImage& Image6;
    TImage& Image7;
    TPaintBox& PaintBox1;
};

// Reads the picture of cycle n into hotspotMask and puts it on Image3. A picture
// that cannot be read is reported once and its cycle shows a black half.
void loadEndingPicture(const TEndingControls& c, TSceneGlobals& scene, int n,
                       const std::string& dataDir, const TLoadRunner& tryLoad);
// Loads the text of cycle n into Image4; one that cannot be read rises as black.
void loadEndingText(const TEndingControls& c, int n, const std::string& dataDir,
                    const TLoadRunner& tryLoad);

// One Timer1 tick of the ending (`wipeStep` is the engine's). Finished when the
// final picture is in: the caller then waits for the click that closes the game.
// A missing picture is reported once and its stage goes on without it.
TTimedStep endingTick(const TEndingControls& c, TSceneGlobals& scene, int& wipeStep,
                      const std::string& dataDir, const TLoadRunner& tryLoad);

}  // namespace kiri
