/*
 * Shows the opening slides one after another, driven by timer ticks. openingLoad holds the phase:
 * 1 reads the slide numbered openingPicture into hotspotMask, 0 puts it on the screen, and 99
 * means the opening is over. Loading and showing take separate ticks, so the pause asked for after
 * a load falls between them. nextSlide is the one place that moves on or ends the sequence.
 */
#include "scene/opening.h"

#include "platform/image.h"
#include "platform/image_pack.h"
#include "scene/stripes.h"

namespace kiri {

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kLastSlide = 13;        // also the title picture
constexpr int kSoundSlide = 12;       // cuts in with a sound of its own
constexpr int kLastStripeWidth = 11;  // the wipe runs widths 0 to 11
constexpr int kPauseAfterLoadMs = 350;
constexpr int kPauseAfterWipeMs = 500;
constexpr int kPauseBeforeTitleMs = 300;

// On to the next slide; past the last one the opening is over.
void nextSlide(TSceneGlobals& sc, TTimedStep& step) {
    sc.openingLoad = 1;
    ++sc.openingPicture;
    if (sc.openingPicture > kLastSlide) {
        // 99 matches neither phase in openingTick, so later ticks do nothing and finished is
        // reported just once.
        sc.openingLoad = 99;
        step.finished = true;
    }
}

}  // namespace

TTimedStep openingTick(TSceneGlobals& sc, TImage& screen, const std::string& dataDir,
                       const TLoadRunner& tryLoad) {
    TTimedStep step;
    if (sc.openingLoad == 1) {
        const bool loaded = tryLoad([&] {
            TImagePackReader pack(dataDir + "t" + std::to_string(sc.openingPicture) + ".dat");
            pack.readNext(sc.hotspotMask);
        });
        if (loaded) {
            sc.openingLoad = 0;
            step.pauseMs = kPauseAfterLoadMs;
        } else {
            // An unreadable slide is passed over without a pause, and the next tick tries the
            // following one. If it was the last slide, the opening ends here.
            nextSlide(sc, step);
        }
    } else if (sc.openingLoad == 0) {
        if (sc.openingPicture % 2 == 0) {
            step.sound = sc.openingPicture == kSoundSlide ? "sound4.wav" : "sound3.wav";
            const TRect all{0, 0, kScreenWidth, kScreenHeight};
            screen.canvas().copyRect(all, sc.hotspotMask, all);
            nextSlide(sc, step);
        } else {
            revealByStripes(sc.hotspotMask, screen.canvas(), kScreenWidth, kScreenHeight,
                            sc.openingStep);
            ++sc.openingStep;
            // The widths 0 to 11 take 12 ticks. The step then returns to 0, ready for the next odd
            // slide.
            if (sc.openingStep > kLastStripeWidth) {
                sc.openingStep = 0;
                nextSlide(sc, step);
                // nextSlide must run first, since it sets finished: after slide 13 the pause is
                // 500 + 300 = 800 ms, after other wiped slides 500 ms.
                step.pauseMs = kPauseAfterWipeMs + (step.finished ? kPauseBeforeTitleMs : 0);
            }
        }
    }
    return step;
}

}  // namespace kiri
