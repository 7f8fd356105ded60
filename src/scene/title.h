// The title screen: the last slide of the opening as the title picture, and over it
// a tinted menu box with a bevel holding the two choices "初めから" and "続きから".
#pragma once

#include <string>

#include "scene/scene_globals.h"
#include "scene/timed_step.h"

namespace kiri {

class TCanvas;
class TImage;
class TLabel;

// The controls of the title: the full-window picture, the spare buffer that keeps
// a copy of it, the menu box and its two captions.
struct TTitleControls {
    TImage& Image2;
    TImage& Image3;
    TImage& Image5;
    TLabel& openl1;
    TLabel& openl2;
};

// Reads "t13.dat" into hotspotMask, puts it on Image3 and Image2, builds the menu
// box from the picture under it and shows the box with its captions. A title
// picture that cannot be read is reported once; the box then stands over whatever
// the screen shows.
void showTitle(const TTitleControls& c, TSceneGlobals& scene, const std::string& dataDir,
               const TLoadRunner& tryLoad);

// Builds the menu box on `box` (width × height): the part of `screen` under it at
// `left`, `top`, tinted light blue, with a raised outer bevel and a sunken inner edge.
void drawTitleBox(TCanvas& box, int width, int height, const TBitmap& screen, int left, int top);

// A click on the title picture hides the box with its captions, the next shows them.
void toggleTitleBox(const TTitleControls& c);

// The caption under the pointer turns yellow and the other white.
void lightCaption(TLabel& lit, TLabel& other);
// Both captions white: the pointer is on the picture.
void whitenCaptions(TLabel& openl1, TLabel& openl2);

}  // namespace kiri
