#include "scene/logo.h"

#include <algorithm>

#include "platform/image.h"

namespace kiri {

namespace {

constexpr int kDarkLevel = 55;  // at this level the logo is all black
constexpr int kPauseAfterLogoMs = 500;

// The decoder hands every picture over as 24 bits, so the logo needs no conversion
// of its own: every byte is one channel.
void lowerChannels(TBitmap& bitmap, int amount) {
    if (amount <= 0) return;
    for (std::uint8_t& channel : bitmap.bytes())
        channel = static_cast<std::uint8_t>(std::max(0, channel - amount));
}

}  // namespace

void darkenOneStep(TBitmap& bitmap, int logoStep) {
    lowerChannels(bitmap, logoStep);
}

void darkenToLevel(TBitmap& bitmap, int logoStep, int logoLevel) {
    lowerChannels(bitmap, logoStep * logoLevel);
}

TTimedStep logoTick(TSceneGlobals& sc, TImage& screen) {
    if (sc.logoFadeDown == 0) {
        // Fading out darkens what is shown, one step at a time.
        ++sc.logoLevel;
        darkenOneStep(sc.sceneCopy, sc.logoStep);
    } else if (sc.logoTurned == 0) {
        // Fading in starts each level from the untouched logo.
        --sc.logoLevel;
        sc.sceneCopy.canvas().draw(0, 0, sc.hotspotMask);
        darkenToLevel(sc.sceneCopy, sc.logoStep, sc.logoLevel);
    }
    screen.canvas().draw(0, 0, sc.sceneCopy);

    TTimedStep step;
    if (sc.logoFadeDown == 1 && sc.logoLevel >= kDarkLevel && sc.logoTurned == 1) {
        step.finished = true;
        step.pauseMs = kPauseAfterLogoMs;
    } else if (sc.logoFadeDown == 0 && sc.logoLevel >= kDarkLevel && sc.logoTurned == 0) {
        sc.logoTurned = 1;
        sc.logoFadeDown = 1;
    } else if (sc.logoFadeDown == 1 && sc.logoLevel < 1 && sc.logoTurned == 0) {
        sc.logoFadeDown = 0;
        sc.logoLevel = 0;
        sc.sceneCopy.canvas().draw(0, 0, sc.hotspotMask);
    }
    return step;
}

}  // namespace kiri
