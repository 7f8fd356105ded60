// TSdlDisplay: the primary display through SDL, and the desktop scale factor.
//
// SDL switches a display's mode only for a full-screen window, and puts the
// desktop's mode back when that window leaves full screen or the program ends, so
// a crash never leaves the screen at 640×480. changeMode() therefore records the
// mode asked for, and the full-screen window takes it (TSdlWindow). Asking for the
// desktop's own mode is the switch back.
//
// There is no taskbar or desktop icon list that SDL can reach: the shell side
// finds neither, as the game's full-screen mode allows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/display_service.h"

namespace kiri {

class TSdlDisplay final : public TDisplayService, public TShellService {
public:
    // SDL's video must be initialised.
    TSdlDisplay() = default;

    TDisplayMode currentMode() const override;
    std::optional<TDisplayMode> enumMode(int index) const override;
    bool changeMode(const TDisplayMode& mode) override;

    void setTaskbarVisible(bool) override {}
    int desktopIconCount() const override { return 0; }
    TPoint desktopIconPosition(int) const override { return {}; }
    void setDesktopIconPosition(int, TPoint) override {}

    // The mode a full-screen window switches the display to, or nothing: the
    // desktop's own mode, the window scaled to it.
    const std::optional<SDL_DisplayMode>& fullScreenMode() const { return fullScreenMode_; }
    // Counts the changes of fullScreenMode(), so windows know to apply it.
    std::uint64_t version() const { return version_; }

private:
    std::optional<SDL_DisplayMode> fullScreenMode_;
    std::uint64_t version_ = 0;
};

TDisplayMode displayModeOf(const SDL_DisplayMode& mode);

// How many screen pixels a pixel of the game takes on this desktop: its scale
// factor (GDK_SCALE, or the X resources' Xft.dpi against 96), rounded to a whole
// number so that every pixel stays square and crisp. 1 where nothing says more.
int desktopScale();

// The scale a window of frameWidth × frameHeight game pixels takes on a display
// with usableWidth × usableHeight free pixels: `wanted`, or less while the window
// would not fit, never below 1.
int fittingScale(int wanted, int frameWidth, int frameHeight, int usableWidth, int usableHeight);

}  // namespace kiri
