/*
 * Clips rectangles and copies pixels row by row into bitmaps of 3 bytes per pixel. Each drawing
 * function first cuts its area to both the caller's clip and the target's bounds, and returns if
 * nothing is left, so the row arithmetic after that stays inside the target.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"

namespace kiri {

// Rectangles that do not meet give one with its edges crossed, so callers check empty() before
// using the result.
TRect intersect(const TRect& a, const TRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

TRect offsetRect(const TRect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

TRect unite(const TRect& a, const TRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

namespace {

TRect bitmapRect(const TBitmap& b) {
    return {0, 0, b.width(), b.height()};
}

}  // namespace

void fillSolid(TBitmap& target, const TRect& r, TColor color, const TRect& clip) {
    const TRect area = intersect(intersect(r, clip), bitmapRect(target));
    if (area.empty()) return;
    // Pixels are stored in the order blue, green, red.
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(blueOf(color)),
                                 static_cast<std::uint8_t>(greenOf(color)),
                                 static_cast<std::uint8_t>(redOf(color))};
    std::uint8_t* first = target.scanLine(area.top) + static_cast<std::size_t>(area.left) * 3;
    // Only the first row is built pixel by pixel; the rows below are copies of it.
    for (int x = 0; x < area.width(); ++x) std::memcpy(first + x * 3, bgr, 3);
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 3;
    for (int y = area.top + 1; y < area.bottom; ++y) {
        std::memcpy(target.scanLine(y) + static_cast<std::size_t>(area.left) * 3, first, rowBytes);
    }
}

void blit(TBitmap& target, TPoint at, const TBitmap& src, const TRect& clip) {
    const TRect placed{at.x, at.y, at.x + src.width(), at.y + src.height()};
    const TRect area = intersect(intersect(placed, clip), bitmapRect(target));
    if (area.empty()) return;
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 3;
    for (int y = area.top; y < area.bottom; ++y) {
        // Subtracting `at` turns target positions into source ones: with at.x = -10 and area.left
        // = 0, copying starts at source column 10. memcpy requires that the two rows do not
        // overlap.
        std::memcpy(target.scanLine(y) + static_cast<std::size_t>(area.left) * 3,
                    src.scanLine(y - at.y) + static_cast<std::size_t>(area.left - at.x) * 3,
                    rowBytes);
    }
}

// `scratch` is resized and overwritten here, so it must be a different bitmap from `target`.
void drawTextClipped(TBitmap& target, const TRect& clip, int x, int y, std::string_view utf8,
                     const TFont& font, TBitmap& scratch) {
    const TRect area = intersect(clip, bitmapRect(target));
    if (area.empty() || utf8.empty()) return;
    // The text is drawn into a copy of the clip area, so nothing outside it changes
    // and anti-aliased edges blend with what lies underneath.
    scratch.setSize(area.width(), area.height());
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(scratch.scanLine(row),
                    target.scanLine(area.top + row) + static_cast<std::size_t>(area.left) * 3,
                    scratch.stride());
    }
    // The scratch bitmap's origin is the area's corner, so the position is shifted: x = 12 with
    // area.left = 10 becomes 2. It may turn negative when the text starts left of the clip.
    drawText(scratch, x - area.left, y - area.top, utf8, font, false, clBlack);
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(target.scanLine(area.top + row) + static_cast<std::size_t>(area.left) * 3,
                    scratch.scanLine(row), scratch.stride());
    }
}

}  // namespace kiri
