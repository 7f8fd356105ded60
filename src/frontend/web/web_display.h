// TWebDisplay: the display and the shell as a page sees them. A page cannot switch
// the screen's mode, hide a taskbar or move desktop icons: its full screen is the
// browser's (the Fullscreen API), which the driver asks for while the main window
// is maximised, as the desktop's driver makes that window full screen. So the
// modes here are the screen's own and the game's 640x480, a switch between them
// only remembered, and the shell finds neither taskbar nor icons.
//
// The browser lets the player leave full screen on their own (Esc). Then the game
// must go back to its window as if the menu had said so: onLeftByBrowser.
#pragma once

#include <functional>
#include <optional>

#include "platform/display_service.h"

namespace kiri {

class TWebDisplay final : public TDisplayService, public TShellService {
public:
    TDisplayMode currentMode() const override;
    std::optional<TDisplayMode> enumMode(int index) const override;
    bool changeMode(const TDisplayMode& mode) override;

    void setTaskbarVisible(bool) override {}
    int desktopIconCount() const override { return 0; }
    TPoint desktopIconPosition(int) const override { return {}; }
    void setDesktopIconPosition(int, TPoint) override {}

    // Runs, through the driver's catch site, when the browser left full screen by
    // itself while the game was in it (or refused to enter it).
    std::function<void()> onLeftByBrowser;

private:
    std::optional<TDisplayMode> switched_;
};

}  // namespace kiri
