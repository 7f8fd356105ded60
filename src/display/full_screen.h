// TFullScreen: the switch between the game's 640x480 window and full screen. Full
// screen switches the display itself to 640x480 at its colour depth, makes the
// window borderless and maximised, hides the taskbar and shows the menu bar only
// while the pointer is in the window's top strip. The way back restores the
// display mode, the desktop icons' places, the window and the taskbar.
#pragma once

#include <array>
#include <optional>

#include "platform/display_service.h"
#include "platform/types.h"

namespace kiri {

class TForm;
class TMainMenu;
class TMenuItem;

// The parts of the main window that the mode changes.
struct TFullScreenWindow {
    TForm& form;
    TMainMenu& MainMenu1;  // the game's menu
    TMainMenu& MainMenu2;  // empty: no menu bar
    TMenuItem& B1;         // "ﾌﾙｽｸﾘｰﾝ表示(&F)"
    TMenuItem& WindowW1;   // "Windows表示(&W)"
    int& fullScreen;       // 1 while full screen is on
};

// The last mode in the display's list (read from index 0 until the list ends) equal
// to `wanted`, or nothing.
std::optional<TDisplayMode> lastMatchingMode(const TDisplayService& display,
                                             const TDisplayMode& wanted);

// Where the window goes on the way back, before it is centred: Left is half the
// screen width less 324, Top half the height less 263.
TPoint windowPlaceBeforeCentring(int screenWidth, int screenHeight);

class TFullScreen {
public:
    // Icons past this many are neither saved nor restored.
    static constexpr int kMaxDesktopIcons = 255;

    TFullScreen(TFullScreenWindow window, TDisplayService& display, TShellService& shell);

    // B1: into full screen.
    void enterFullScreen();
    // WindowW1: back to the window.
    void leaveFullScreen();
    // The main window closes: full screen ends first.
    void FormClose();
    // The pointer in the top strip shows the menu bar; anywhere else in the window
    // it hides it again. Neither does anything in window mode.
    void showMenuBar();
    void hideMenuBar();

    // What the last switch to full screen found.
    int savedWidth = 0;
    int savedHeight = 0;
    int savedBitsPerPixel = 0;
    std::array<TPoint, kMaxDesktopIcons> desktopIcons{};  // icon 0 first
    int savedIconCount = 0;

private:
    void switchTo640x480();
    void restoreDisplayMode();
    void restoreWindowLayout();
    void saveDesktopIcons();
    void restoreDesktopIcons();

    TFullScreenWindow w_;
    TDisplayService& display_;
    TShellService& shell_;
};

}  // namespace kiri
