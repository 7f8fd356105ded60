// TLogView: the log of the lines read (履歴), drawn by the toolkit over the scene
// and the message strip. It covers the whole window while it is open, so the
// game beneath takes no mouse, and dims it; the lines sit in a box over the scene
// and strip, each entry's speaker tag on a line of its own above its text, both in
// the speaker's colour, the text cut into lines as the strip cuts it.
//
// It scrolls with the wheel, the arrow keys, Page Up and Down, Home and End, and
// its scroll bar (arrows, track and a thumb that drags). The wheel turned down at
// the end, a right click, a click outside the box or Escape closes it. While open
// it has the keyboard focus; the focus goes back where it was when it closes, and
// the keys it has no use for go on to the window's own key handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/font.h"

namespace kiri {

struct TLogEntry {
    std::string tag;        // UTF-8; empty for narration
    std::string_view text;  // CP932, as the strip types it
    TColor color;
};

class TLogView : public TControl {
public:
    static constexpr int kWheelRows = 3;
    static constexpr int kScrollBarWidth = 16;

    TLogView(TForm& owner, std::string name);

    // Opens with `entries` (oldest first) in `box` (client coordinates), scrolled to
    // the newest. `lineBytes` is the strip's line length, `rowHeight` its line step.
    void open(std::vector<TLogEntry> entries, const TRect& box, const TFont& font, int lineBytes,
              int rowHeight);
    void close();
    bool isOpen() const { return visible(); }
    // Called after it closed.
    std::function<void()> onClosed;

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int visibleRows() const;
    // The first row showing; the last one at most rowCount() - visibleRows().
    int topRow() const { return top_; }
    void scrollTo(int row);
    void scrollBy(int rows) { scrollTo(top_ + rows); }
    int lastTopRow() const;

    bool windowed() const override { return true; }
    bool canFocus() const override { return true; }
    void keyDown(TKey key, TShiftState shift) override;
    void keyUp(TKey key, TShiftState shift) override;
    void paint(TPaintContext& ctx) const override;

private:
    // One line of the box: an entry's tag (offset < 0) or a piece of its text, or
    // the gap between entries (entry < 0).
    struct TRow {
        std::int32_t entry;
        std::int16_t offset;  // a text holds at most 255 bytes
        std::int16_t length;
    };
    struct TScrollGeometry {
        TRect bar, up, down, track, thumb;  // thumb empty when everything fits
    };

    TRect textArea() const;
    TScrollGeometry scrollGeometry() const;
    void mouseDown(TMouseButton button, int x, int y);
    void dragThumb(int y);
    void wheel(int notches);
    void forwardKey(TKey key, TShiftState shift, bool down);
    void paintRows(TPaintContext& ctx, const TRect& area) const;
    void paintScrollBar(TPaintContext& ctx, const TScrollGeometry& g) const;

    std::vector<TLogEntry> entries_;
    std::vector<TRow> rows_;
    TRect box_;
    TFont font_;
    int rowHeight_ = 20;
    int top_ = 0;
    // Where the thumb was grabbed, from its top; negative while not dragging.
    int grab_ = -1;
    TControl* focusBefore_ = nullptr;
};

// The byte lengths of the lines `cp932` takes at `lineBytes` bytes a line, never
// cutting a double-byte character in two.
std::vector<int> cp932Lines(std::string_view cp932, int lineBytes);

}  // namespace kiri
