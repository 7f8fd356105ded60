/*
 * Moves the main window into and out of full screen and holds what is needed to undo the move.
 * Entering records the desktop icons and the current display mode before changing anything;
 * leaving reads those saved members to bring back the mode, the icons and the window's place, so
 * it relies on an earlier entry. The shared fullScreen integer tells the close and menu bar
 * handlers whether they have anything to do.
 */
#include "display/full_screen.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/menu.h"

namespace kiri {

std::optional<TDisplayMode> lastMatchingMode(const TDisplayService& display,
                                             const TDisplayMode& wanted) {
    std::optional<TDisplayMode> chosen;
    for (int i = 0;; ++i) {
        const std::optional<TDisplayMode> mode = display.enumMode(i);
        if (!mode) break;
        // No break here: a later equal entry replaces an earlier one, so the last wins.
        if (*mode == wanted) chosen = mode;
    }
    return chosen;
}

TPoint windowPlaceBeforeCentring(int screenWidth, int screenHeight) {
    // A 1920x1080 screen gives x = 960 - 324 = 636 and y = 540 - 263 = 277.
    return {screenWidth / 2 - 324, screenHeight / 2 - 263};
}

TFullScreen::TFullScreen(TFullScreenWindow window, TDisplayService& display, TShellService& shell)
    : w_(window), display_(display), shell_(shell) {}

void TFullScreen::enterFullScreen() {
    switchTo640x480();
    w_.form.setFormStyle(TFormStyle::StayOnTop);
    w_.form.setWindowState(TWindowState::Maximized);
    w_.form.setBorderStyle(TBorderStyle::None);
    w_.fullScreen = 1;
    w_.form.setMenu(&w_.MainMenu2);
    w_.WindowW1.setEnabled(true);
    // A second entry would save 640x480 as the mode to go back to, so the two menu items are
    // enabled in turn.
    w_.B1.setEnabled(false);
    shell_.setTaskbarVisible(false);
    // The input method stays off by itself: text input runs only while an edit box
    // has the focus.
}

void TFullScreen::leaveFullScreen() {
    // The mode comes back first, so that the window is then centred on the restored screen.
    restoreDisplayMode();
    restoreWindowLayout();
    w_.form.setMenu(&w_.MainMenu1);
    w_.fullScreen = 0;
    w_.WindowW1.setEnabled(false);
    w_.B1.setEnabled(true);
    shell_.setTaskbarVisible(true);
}

void TFullScreen::FormClose() {
    if (w_.fullScreen == 1) leaveFullScreen();
}

void TFullScreen::showMenuBar() {
    if (w_.fullScreen == 1) w_.form.setMenu(&w_.MainMenu1);
}

void TFullScreen::hideMenuBar() {
    if (w_.fullScreen == 1) w_.form.setMenu(&w_.MainMenu2);
}

void TFullScreen::switchTo640x480() {
    saveDesktopIcons();
    const TDisplayMode now = display_.currentMode();
    savedWidth = now.width;
    savedHeight = now.height;
    savedBitsPerPixel = now.bitsPerPixel;
    // With no matching mode the display stays as it is, and the rest of full screen still goes
    // ahead.
    if (const auto mode = lastMatchingMode(display_, {640, 480, savedBitsPerPixel}))
        display_.changeMode(*mode);
}

void TFullScreen::restoreDisplayMode() {
    if (const auto mode = lastMatchingMode(display_, {savedWidth, savedHeight, savedBitsPerPixel}))
        display_.changeMode(*mode);
    restoreDesktopIcons();
}

void TFullScreen::restoreWindowLayout() {
    TForm& form = w_.form;
    form.setWindowState(TWindowState::Normal);
    form.setClientHeight(480);
    form.setClientWidth(640);
    const TPoint place = windowPlaceBeforeCentring(savedWidth, savedHeight);
    form.setTop(place.y);
    form.setLeft(place.x);
    form.setPosition(TPosition::ScreenCenter);
    form.setBorderStyle(TBorderStyle::Single);
    // Set again because the new border style can change the client area.
    form.setClientHeight(480);
    form.setClientWidth(640);
}

void TFullScreen::saveDesktopIcons() {
    // The clamp keeps the loop's index inside desktopIcons.
    savedIconCount = std::clamp(shell_.desktopIconCount(), 0, kMaxDesktopIcons);
    for (int i = 0; i < savedIconCount; ++i)
        desktopIcons[static_cast<std::size_t>(i)] = shell_.desktopIconPosition(i);
}

void TFullScreen::restoreDesktopIcons() {
    // Icons that came while the game was full screen were never saved: the shell
    // keeps them where it put them.
    const int count = std::min(shell_.desktopIconCount(), savedIconCount);
    for (int i = 0; i < count; ++i)
        shell_.setDesktopIconPosition(i, desktopIcons[static_cast<std::size_t>(i)]);
}

}  // namespace kiri
