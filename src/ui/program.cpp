#include "ui/program.h"

namespace kiri {

// Until the game's own window exists, the program runs an empty one of its size,
// caption and window settings.
TProgramWindows::TProgramWindows(TApplication& application, const TPlatformServices&)
    : mainscreen_(application, "mainscreen") {
    mainscreen_.setCaption("霧宮館の謎");
    mainscreen_.setClientSize(640, 480);
    mainscreen_.setBorderStyle(TBorderStyle::Single);
    mainscreen_.setBorderIcons(biSystemMenu | biMinimize);
    mainscreen_.setFormStyle(TFormStyle::StayOnTop);
    mainscreen_.setPosition(TPosition::ScreenCenter);
    mainscreen_.show();
}

}  // namespace kiri
