// TScreen: the screen-wide cursor, the list of custom cursors, and the size of the
// display that centred windows are placed on.
#pragma once

#include <map>

#include "platform/cursor.h"

namespace kiri {

class TScreen {
public:
    // Overrides every control's cursor while it is not crDefault (the item drag sets
    // crDrag here).
    TCursor cursor = crDefault;

    // The display's size in pixels, set by the driver.
    int width = 1024;
    int height = 768;

    // How many screen pixels, across and down, a pixel of a window takes: 0 leaves
    // it to the driver (the desktop's own scale factor). A driver that shows
    // windows follows it, within what fits on the display.
    int windowScale = 0;

    // Entry `index` of the custom cursor list; a null handle clears the entry, and a
    // control whose cursor names an empty entry shows the standard arrow.
    void setCustomCursor(TCursor index, TCursorHandle image);
    TCursorHandle customCursor(TCursor index) const;

    // The picture a driver shows for a cursor value; null for crNone (no pointer).
    TCursorHandle imageFor(TCursor cursor) const;

private:
    std::map<TCursor, TCursorHandle> custom_;
};

}  // namespace kiri
