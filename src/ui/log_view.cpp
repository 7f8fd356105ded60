/*
 * Turns the log's entries into a flat list of rows at opening, then scrolls and paints by row
 * number. open() cuts each text with cp932Lines() and starts on the last page; wheel, keys and
 * scroll bar then move top_ through scrollTo(), which keeps it in range. Painting and mouse
 * handling both take their rectangles from scrollGeometry(). Rows hold just indexes and byte
 * offsets into entries_, whose texts are views, so the owner of those bytes must keep them
 * unchanged while the log is open.
 */
#include "ui/log_view.h"

#include <algorithm>

#include "platform/classic_look.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/raster.h"
#include "platform/system_colors.h"
#include "platform/text_encoding.h"

namespace kiri {

namespace {

constexpr int kPadding = 4;
// The least length of the thumb, so that a long log still has one to grab.
constexpr int kLeastThumb = 8;

// The first bytes of CP932's double-byte characters; the half-width katakana between the two
// ranges are single bytes and must count as one.
bool isLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The frame around the log shows through at half its brightness; the box itself is
// black, so its text reads on any scene and the strip's own text under it does not
// show through as a second line.
void darken(TBitmap& target, const TRect& clip, const TRect& box) {
    // The halving works on the pixels already in the target, so the controls beneath must have
    // been painted afresh; over its own earlier result it would darken again.
    for (int y = clip.top; y < clip.bottom; ++y) {
        std::uint8_t* row = target.scanLine(y);
        for (int x = clip.left; x < clip.right; ++x) {
            const bool inside = box.contains(x, y);
            for (int i = 0; i < 3; ++i)
                row[x * 3 + i] = inside ? 0 : static_cast<std::uint8_t>(row[x * 3 + i] >> 1);
        }
    }
}

// A small triangle pointing up or down, centred in `r`.
void drawArrow(TBitmap& target, const TRect& r, bool up, const TRect& clip) {
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // Row i is 2i + 1 pixels wide, 1 to 7 from tip to base. Up runs from cy - 2 down, down from cy
    // + 1 up, so both fill the same four rows.
    for (int i = 0; i < 4; ++i) {
        const int y = up ? cy - 2 + i : cy + 1 - i;
        fillSolid(target, {cx - i, y, cx + i + 1, y + 1}, clBlack, clip);
    }
}

}  // namespace

// Fills each line greedily. Three double-byte characters at 5 bytes a line give 4 and 2, as the
// third would reach byte 6. A line takes at least one character even when that is too long;
// without that the loop would never advance.
std::vector<int> cp932Lines(std::string_view cp932, int lineBytes) {
    std::vector<int> lines;
    std::size_t start = 0;
    while (start < cp932.size()) {
        std::size_t end = start;
        while (end < cp932.size()) {
            const std::size_t next =
                end + (isLeadByte(static_cast<unsigned char>(cp932[end])) ? 2 : 1);
            if (next - start > static_cast<std::size_t>(lineBytes) && end > start) break;
            // A lead byte alone at the end of the text would step past it; it counts as one byte.
            end = std::min(next, cp932.size());
        }
        lines.push_back(static_cast<int>(end - start));
        start = end;
    }
    return lines;
}

TLogView::TLogView(TForm& owner, std::string name) : TControl(owner, std::move(name)) {
    setVisible(false);
    onMouseDown = [this](TComponent&, TMouseButton button, TShiftState, int x, int y) {
        mouseDown(button, x, y);
    };
    onMouseMove = [this](TComponent&, TShiftState shift, int, int y) {
        if (grab_ >= 0 && (shift & ssLeft) != 0) dragThumb(y);
    };
    onMouseUp = [this](TComponent&, TMouseButton button, TShiftState, int, int) {
        if (button == TMouseButton::Left) grab_ = -1;
    };
    onMouseWheel = [this](TComponent&, int notches, TShiftState, int, int) { wheel(notches); };
}

void TLogView::open(std::vector<TLogEntry> entries, const TRect& box, const TFont& font,
                    int lineBytes, int rowHeight) {
    entries_ = std::move(entries);
    box_ = box;
    font_ = font;
    // visibleRows() divides by this, so it must not be zero.
    rowHeight_ = std::max(rowHeight, 1);
    // As the strip cuts its lines, unless a line that long would not fit beside
    // the scroll bar.
    const int fullWidth = std::max(textExtent(font_, "あ").cx, 1);
    // A full-width character takes two bytes. With 12-pixel characters, a 300-pixel area holds 25,
    // so a strip line of 60 bytes is cut to 50; a 448-pixel area would hold 74 and keeps 60. The
    // clamp needs lineBytes to be at least 2.
    lineBytes = std::clamp(2 * (textArea().width() / fullWidth), 2, lineBytes);
    rows_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int entry = static_cast<int>(i);
        // A second entry with a tag and 70 bytes of text at 60 a line becomes a gap, {1, -1, 0},
        // {1, 0, 60} and {1, 60, 10}.
        if (i > 0) rows_.push_back({-1, 0, 0});
        if (!entries_[i].tag.empty()) rows_.push_back({entry, -1, 0});
        int offset = 0;
        for (const int length : cp932Lines(entries_[i].text, lineBytes)) {
            rows_.push_back(
                {entry, static_cast<std::int16_t>(offset), static_cast<std::int16_t>(length)});
            offset += length;
        }
    }
    setBounds(0, 0, form().clientWidth(), form().clientHeight());
    grab_ = -1;
    top_ = lastTopRow();
    // When opened again while open, the active control may be the log itself, so the control
    // remembered first is kept.
    if (!visible()) focusBefore_ = form().activeControl();
    show();
    setFocus();
    invalidate();
}

void TLogView::close() {
    if (!visible()) return;
    hide();
    grab_ = -1;
    // The lines are built again at the next opening: nothing is held meanwhile.
    entries_ = {};
    rows_ = {};
    // Back to the box that had the focus, if it is still there to take it.
    TControl* before = focusBefore_;
    focusBefore_ = nullptr;
    if (before != nullptr && before->visible() && before->enabled())
        form().setActiveControl(before);
    // Called last, so the handler finds the log hidden and emptied and the focus already given
    // back.
    if (onClosed) onClosed();
}

TRect TLogView::textArea() const {
    // Leaves room on the right for the frame, the scroll bar and a gap of two pixels: a box from 8
    // to 488 has text from 12 to 469.
    return {box_.left + kPadding, box_.top + kPadding, box_.right - 1 - kScrollBarWidth - 2,
            box_.bottom - kPadding};
}

int TLogView::visibleRows() const {
    return std::max(textArea().height() / rowHeight_, 1);
}

int TLogView::lastTopRow() const {
    return std::max(rowCount() - visibleRows(), 0);
}

void TLogView::scrollTo(int row) {
    const int top = std::clamp(row, 0, lastTopRow());
    if (top == top_) return;
    top_ = top;
    invalidate();
}

TLogView::TScrollGeometry TLogView::scrollGeometry() const {
    TScrollGeometry g;
    g.bar = {box_.right - 1 - kScrollBarWidth, box_.top + 1, box_.right - 1, box_.bottom - 1};
    g.up = {g.bar.left, g.bar.top, g.bar.right, g.bar.top + kScrollBarWidth};
    g.down = {g.bar.left, g.bar.bottom - kScrollBarWidth, g.bar.right, g.bar.bottom};
    g.track = {g.bar.left, g.up.bottom, g.bar.right, g.down.top};
    const int last = lastTopRow();
    // Without a thumb there is nothing to drag, and the division by last below is not reached with
    // zero.
    if (last == 0 || g.track.height() <= kLeastThumb) return g;
    // With a track of 400 pixels and 20 of 100 rows showing, the thumb is 80 long; at row 40 of 80
    // it starts 320 * 40 / 80 = 160 pixels down. At the last row it ends at the track's bottom.
    const int length =
        std::max(g.track.height() * visibleRows() / std::max(rowCount(), 1), kLeastThumb);
    const int top = g.track.top + (g.track.height() - length) * top_ / last;
    g.thumb = {g.bar.left, top, g.bar.right, top + length};
    return g;
}

void TLogView::mouseDown(TMouseButton button, int x, int y) {
    if (button == TMouseButton::Right || !box_.contains(x, y)) {
        // The middle button never closes the log, inside the box or out.
        if (button != TMouseButton::Middle) close();
        return;
    }
    if (button != TMouseButton::Left) return;
    const TScrollGeometry g = scrollGeometry();
    if (!g.bar.contains(x, y)) return;
    if (g.up.contains(x, y)) {
        scrollBy(-1);
    } else if (g.down.contains(x, y)) {
        scrollBy(1);
    } else if (g.thumb.empty()) {
        return;
    } else if (y < g.thumb.top) {
        scrollBy(-visibleRows());
    } else if (y >= g.thumb.bottom) {
        scrollBy(visibleRows());
    } else {
        // Zero or more here, which is what marks a drag as under way.
        grab_ = y - g.thumb.top;
    }
}

void TLogView::dragThumb(int y) {
    const TScrollGeometry g = scrollGeometry();
    if (g.thumb.empty()) return;
    const int room = g.track.height() - g.thumb.height();
    if (room <= 0) return;
    // With 320 pixels of room and 80 as the last top row, a thumb 162 pixels down is at row 40.5
    // and goes to 41.
    const int thumbTop = std::clamp(y - grab_, g.track.top, g.track.top + room) - g.track.top;
    // Rounded to the nearest row, so the thumb stays under the pointer.
    scrollTo((thumbTop * lastTopRow() + room / 2) / room);
}

void TLogView::wheel(int notches) {
    // Tested before scrolling, so the notch that reaches the end stops there and the next one
    // closes. A log that fits whole closes at the first notch down.
    if (notches < 0 && top_ >= lastTopRow()) {
        close();
        return;
    }
    scrollBy(-notches * kWheelRows);
}

void TLogView::keyDown(TKey key, TShiftState shift) {
    switch (key) {
        case vkUp:
            scrollBy(-1);
            return;
        case vkDown:
            scrollBy(1);
            return;
        case vkPrior:
            scrollBy(-visibleRows());
            return;
        case vkNext:
            scrollBy(visibleRows());
            return;
        case vkHome:
            scrollTo(0);
            return;
        case vkEnd:
            scrollTo(lastTopRow());
            return;
        case vkEscape:
            close();
            return;
        default:
            forwardKey(key, shift, true);
    }
}

void TLogView::keyUp(TKey key, TShiftState shift) {
    // Goes on for keys whose press scrolled the log as well.
    forwardKey(key, shift, false);
}

void TLogView::forwardKey(TKey key, TShiftState shift, bool down) {
    const TKeyEvent& handler = down ? form().onKeyDown : form().onKeyUp;
    if (!handler) return;
    // The handler may change its key; the change stays in this copy.
    TKey k = key;
    handler(form(), k, shift);
}

void TLogView::paint(TPaintContext& ctx) const {
    const TRect box = offsetRect(box_, ctx.at.x, ctx.at.y);
    darken(ctx.target, ctx.clip, box);
    drawFrame(ctx.target, box, clBtnShadow, ctx.clip);
    paintRows(ctx, intersect(offsetRect(textArea(), ctx.at.x, ctx.at.y), ctx.clip));
    TScrollGeometry g = scrollGeometry();
    for (TRect* r : {&g.bar, &g.up, &g.down, &g.track, &g.thumb})
        if (!r->empty()) *r = offsetRect(*r, ctx.at.x, ctx.at.y);
    paintScrollBar(ctx, g);
}

void TLogView::paintRows(TPaintContext& ctx, const TRect& area) const {
    const TRect text = offsetRect(textArea(), ctx.at.x, ctx.at.y);
    const int last = std::min(top_ + visibleRows(), rowCount());
    for (int i = top_; i < last; ++i) {
        const TRow& row = rows_[static_cast<std::size_t>(i)];
        if (row.entry < 0) continue;
        const TLogEntry& entry = entries_[static_cast<std::size_t>(row.entry)];
        std::string utf8;
        if (row.offset < 0) {
            utf8 = entry.tag;
        } else {
            try {
                utf8 = cp932ToUtf8(entry.text.substr(static_cast<std::size_t>(row.offset),
                                                     static_cast<std::size_t>(row.length)));
            } catch (const EPlatformError&) {
                continue;  // a byte the strip could not draw either
            }
        }
        TFont font = font_;
        font.color = entry.color;
        drawTextClipped(ctx.target, area, text.left, text.top + (i - top_) * rowHeight_, utf8, font,
                        ctx.scratch);
    }
}

void TLogView::paintScrollBar(TPaintContext& ctx, const TScrollGeometry& g) const {
    // The loops below stay within the clip themselves, as setPixel is given none. The pattern
    // follows the target's coordinates, so a part painted alone joins up with the rest.
    const TRect& clip = ctx.clip;
    // The track's classic stipple of face and highlight.
    for (int y = std::max(g.track.top, clip.top); y < std::min(g.track.bottom, clip.bottom); ++y)
        for (int x = std::max(g.track.left, clip.left); x < std::min(g.track.right, clip.right);
             ++x)
            ctx.target.canvas().setPixel(x, y, (x + y) % 2 == 0 ? clBtnFace : clBtnHighlight);
    for (const TRect* button : {&g.up, &g.down, &g.thumb}) {
        if (button->empty()) continue;
        fillSolid(ctx.target, *button, clBtnFace, clip);
        drawButtonEdge(ctx.target, *button, clip);
    }
    drawArrow(ctx.target, g.up, true, clip);
    drawArrow(ctx.target, g.down, false, clip);
}

}  // namespace kiri
