/*
 * Reads the screen's size afresh on each call; the only state is the mode switched to, which
 * currentMode reports until the own mode is chosen again.
 */
#include "frontend/web/web_display.h"

#include "frontend/web/web_page.h"

namespace kiri {

namespace {

// The screen's own mode, in device pixels.
TDisplayMode screenMode() {
    int width = 0;
    int height = 0;
    kiri_screen_size(&width, &height);
    return {width, height, 32};
}

constexpr TDisplayMode kGameMode{640, 480, 32};

}  // namespace

TDisplayMode TWebDisplay::currentMode() const {
    return switched_.value_or(screenMode());
}

std::optional<TDisplayMode> TWebDisplay::enumMode(int index) const {
    const TDisplayMode own = screenMode();
    if (index == 0) return own;
    // On a 640x480 screen both modes are equal, so the list ends after index 0.
    if (index == 1 && own != kGameMode) return kGameMode;
    return std::nullopt;
}

bool TWebDisplay::changeMode(const TDisplayMode& mode) {
    const TDisplayMode own = screenMode();
    if (mode != own && mode != kGameMode) return false;
    if (mode == own) {
        // Stores no copy, so currentMode keeps following the screen if its size changes later.
        switched_.reset();
    } else {
        switched_ = mode;
    }
    return true;
}

}  // namespace kiri
