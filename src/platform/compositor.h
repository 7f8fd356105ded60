// TCompositor: draws a form into a 24-bit frame: the form's colour, its visible
// controls in z-order, the menu bar, the open drop-downs, the hint window and the
// application's open box (over the main window), in the classic grey look.
//
// compose*() draws only when something the frame shows has changed since this
// compositor last drew that form into that frame (dirty tracking), and says whether
// it drew; when only controls changed, it draws only the part where they lie, and
// drawn() tells which part that was.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/bitmap.h"

namespace kiri {

class TApplication;
class TForm;

class TCompositor {
public:
    explicit TCompositor(const TApplication& app) : app_(app) {}

    // The whole window: the menu bar (when there is one) on top of the client area.
    // The frame takes the window's size.
    bool composeWindow(const TForm& form, TBitmap& frame);
    // The client area alone; drop-downs hanging from the bar are cut at its top.
    bool composeClient(const TForm& form, TBitmap& frame);
    // The part of the frame the last compose*() that drew has drawn.
    const TRect& drawn() const { return drawn_; }

private:
    struct TStamp {
        std::uint64_t serial = 0;
        const void* menu = nullptr;
        std::uint64_t menuVersion = 0;
        const TBitmap* frame = nullptr;
        int width = 0;
        int height = 0;
        friend bool operator==(const TStamp&, const TStamp&) = default;
    };
    TStamp stampOf(const TForm& form, const TBitmap& frame) const;
    bool compose(const TForm& form, TBitmap& frame, bool withBar);
    // Whether something is drawn over the form's controls: a drop-down, the hint,
    // a box.
    bool overlaid(const TForm& form) const;
    // Draws with the client area's top-left at (0, clientTop) of the frame.
    void draw(const TForm& form, TBitmap& frame, bool withBar);
    // Draws the controls inside `part` of the frame alone.
    void drawControls(const TForm& form, TBitmap& frame, int clientTop, const TRect& part);
    void drawMenuBar(const TForm& form, TBitmap& frame);
    void drawDropDowns(const TForm& form, TBitmap& frame, int frameTop);
    void drawHint(const TForm& form, TBitmap& frame, int clientTop);
    void drawBox(const TForm& form, TBitmap& frame, int clientTop);

    const TApplication& app_;
    std::map<std::pair<const TForm*, bool>, TStamp> stamps_;
    TBitmap scratch_;
    TRect drawn_;
};

}  // namespace kiri
