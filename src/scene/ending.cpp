/*
 * Plays the ending as a state machine advanced one timer tick at a time. endingTick first counts
 * endingTicks up to 100, then runs endingStage: 0 wipes the picture in, 1 raises the text, 2
 * clears both halves and swaps them, or wipes in the final picture. wipeStep is shared by the
 * stages, and each one sets it back to 1 for the next. Pictures and texts are loaded a cycle
 * ahead, so those of the first cycle must be in place before the first tick.
 */
#include "scene/ending.h"

#include "platform/image.h"
#include "platform/image_pack.h"
#include "platform/paint_box.h"
#include "scene/stripes.h"

namespace kiri {

namespace {

constexpr int kHalfWidth = 320;
constexpr int kHeight = 480;
constexpr int kFullWidth = 640;
constexpr int kCycles = 3;
// The value endingPicture reaches after the last cycle's picture has wiped in; it selects the
// final picture instead of another cycle.
constexpr int kFinalPicture = kCycles + 1;
constexpr int kPauseTicks = 100;  // endingTicks counts 1 to 100 before a cycle
constexpr int kLastStripeWidth = 10;
constexpr int kRiseStep = 2;  // pixels the text rises a tick
constexpr int kPauseAfterTextMs = 2000;

void fillBlack(TCanvas& canvas, int width, int height) {
    canvas.brush.color = clBlack;
    canvas.fillRect({0, 0, width, height});
}

// The last picture: over everything, with the wait icon's box stretched under it.
void setUpFinalPicture(const TEndingControls& c, TSceneGlobals& sc, const std::string& dataDir,
                       const TLoadRunner& tryLoad) {
    // The paint box covers the whole window before the two halves are hidden, so there is
    // something behind Image7 while its stripes come in.
    c.PaintBox1.setBounds(0, 0, kFullWidth, kHeight);
    c.PaintBox1.show();
    if (!tryLoad([&] {
            TImagePackReader pack(dataDir + "end.dat");
            // The final picture stays in hotspotMask until stage 2 has wiped it onto Image7, so
            // nothing may overwrite it in between.
            pack.readNext(sc.hotspotMask);
        })) {
        // Without it the window wipes to black, and the closing click still works.
        sc.hotspotMask = TBitmap(kFullWidth, kHeight);
        fillBlack(sc.hotspotMask.canvas(), kFullWidth, kHeight);
    }
    c.Image6.hide();
    c.Image2.hide();
    c.Image7.setBounds(0, 0, kFullWidth, kHeight);
    c.Image7.show();
}

}  // namespace

void loadEndingPicture(const TEndingControls& c, TSceneGlobals& sc, int n,
                       const std::string& dataDir, const TLoadRunner& tryLoad) {
    const bool loaded = tryLoad([&] {
        TImagePackReader pack(dataDir + "c" + std::to_string(n) + ".dat");
        pack.readNext(sc.hotspotMask);
        // Drawn inside the guarded step, so a failed read skips it and Image3 is blacked out below
        // instead.
        c.Image3.canvas().draw(0, 0, sc.hotspotMask);
    });
    // Not the picture of the cycle before: that would show twice.
    if (!loaded) fillBlack(c.Image3.canvas(), kHalfWidth, kHeight);
}

void loadEndingText(const TEndingControls& c, int n, const std::string& dataDir,
                    const TLoadRunner& tryLoad) {
    if (!tryLoad(
            [&] { c.Image4.picture().loadFromFile(dataDir + "M" + std::to_string(n) + ".bmp"); }))
        fillBlack(c.Image4.canvas(), kHalfWidth, kHeight);
}

TTimedStep endingTick(const TEndingControls& c, TSceneGlobals& sc, int& wipeStep,
                      const std::string& dataDir, const TLoadRunner& tryLoad) {
    TTimedStep step;
    // The counter stays at 100 while the stages run, so they keep running until stage 2 sets it
    // back. The test is for equality: a start value above 100 would count on and never reach them.
    if (sc.endingTicks != kPauseTicks) {
        ++sc.endingTicks;
        return step;
    }
    // Taken before the switch, so the increment in stage 0 counts from the next tick. It is true
    // from the third cycle's text stage onwards.
    const bool finalPicture = sc.endingPicture == kFinalPicture;
    switch (sc.endingStage) {
        case 0:  // the picture wipes in
            if (wipeStep <= kLastStripeWidth) {
                revealByStripes(c.Image3.picture(), c.Image6.canvas(), kHalfWidth, kHeight,
                                wipeStep);
                ++wipeStep;
            } else {
                wipeStep = 1;
                // The picture just shown is already on Image6, so Image3 is free for the next one.
                // Counting from 1, the first wipe makes this 2 and loads "c2.dat"; the third makes
                // it 4 and loads nothing.
                ++sc.endingPicture;
                if (sc.endingPicture < kFinalPicture)
                    loadEndingPicture(c, sc, sc.endingPicture, dataDir, tryLoad);
                sc.endingStage = 1;
            }
            break;
        case 1:  // the text rises from the bottom edge of the other half
            if (wipeStep <= kHeight) {
                // The top wipeStep rows of the text land at the bottom of the half: at 3, rows 0
                // to 2 go to rows 477 to 479. Stepping 1, 3, 5 up to 479 takes 240 ticks.
                c.Image2.canvas().copyRect({0, kHeight - wipeStep, kHalfWidth, kHeight},
                                           c.Image4.picture(), {0, 0, kHalfWidth, wipeStep});
                wipeStep += kRiseStep;
            } else {
                wipeStep = 1;
                // endingPicture has already moved on in stage 0, so this loads the text of the
                // coming cycle. Image4 can be replaced now because its text has been copied to
                // Image2.
                if (finalPicture)
                    setUpFinalPicture(c, sc, dataDir, tryLoad);
                else
                    loadEndingText(c, sc.endingPicture, dataDir, tryLoad);
                sc.endingStage = 2;
                step.pauseMs = kPauseAfterTextMs;
            }
            break;
        default:
            if (!finalPicture && wipeStep <= kLastStripeWidth) {
                // Both halves go to black together.
                blackOutByStripes(c.Image6.canvas(), kHalfWidth, kHeight, wipeStep);
                blackOutByStripes(c.Image2.canvas(), kHalfWidth, kHeight, wipeStep);
                ++wipeStep;
            } else if (!finalPicture) {
                // Picture and text change sides for the next cycle.
                const TRect six = c.Image6.boundsRect();
                const TRect two = c.Image2.boundsRect();
                // Both rectangles were copied before either control moves; reading the second one
                // after the first move would put both halves on the same side. Each control keeps
                // its own size.
                c.Image6.setBounds(two.left, two.top, six.width(), six.height());
                c.Image2.setBounds(six.left, six.top, two.width(), two.height());
                sc.endingStage = 0;
                wipeStep = 1;
                // Starts the wait again: 99 ticks count up to 100, and the one after that begins
                // the next wipe.
                sc.endingTicks = 1;
            } else if (wipeStep <= kLastStripeWidth) {
                revealByStripes(sc.hotspotMask, c.Image7.canvas(), kFullWidth, kHeight, wipeStep);
                ++wipeStep;
            } else {
                // No state changes here, so each further tick reports finished again.
                step.finished = true;
            }
            break;
    }
    return step;
}

}  // namespace kiri
