// The toolkit's modal boxes: the confirmation box (text, Yes and Cancel, no icon)
// and the error box (text and OK). Both are asynchronous: opening one returns at
// once, the caller says up front what Yes does, and the box only blocks input to the
// windows while it is open. They show centred over the main window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/types.h"

namespace kiri {

enum class TModalResult { None, Ok, Yes, Cancel };

enum class TBoxKind { Confirm, Error };

struct TBoxButton {
    std::string caption;  // with its mnemonic mark
    TModalResult result;
};

struct TMessageBox {
    TBoxKind kind = TBoxKind::Confirm;
    std::string title;
    std::string text;  // lines split at '\n'
    std::vector<TBoxButton> buttons;
    std::function<void()> onYes;
    // The button that Enter presses; arrows and Tab move it.
    int focusedButton = 0;
    // The button held down by the mouse, or -1.
    int pressedButton = -1;
};

TMessageBox makeConfirmBox(std::string title, std::string text, std::function<void()> onYes);
TMessageBox makeErrorBox(std::string title, std::string text);

// The font of box and menu text.
TFont dialogFont();

// Geometry of a box centred in `area` (client coordinates of the main window), shared
// by painting and by hit testing.
struct TBoxLayout {
    TRect box;
    TRect titleBar;
    std::vector<std::string> lines;
    TPoint textAt;
    int lineHeight = 0;
    std::vector<TRect> buttons;
};

TBoxLayout layoutBox(const TMessageBox& box, const TRect& area);

// The button under a point, or -1.
int boxButtonAt(const TBoxLayout& layout, TPoint p);

}  // namespace kiri
