/*
 * Holds pictures in memory and draws on them in software, writing blue-green-red bytes into rows
 * that scanLine() hands out without a range check. A bitmap owns its pixels and one canvas, and
 * the canvas reaches those pixels through owner_, so copying or moving a bitmap must point that
 * link at the new owner. Figures, lines and copies clip before they touch a row; text goes to the
 * font code. A loaded file replaces the old pixels only once it has decoded. changedRect()
 * compares two frames to find the area that differs.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/bmp_codec.h"
#include "platform/errors.h"

namespace kiri {

namespace {

void putColor(std::uint8_t* p, TColor c) {
    p[0] = static_cast<std::uint8_t>(blueOf(c));
    p[1] = static_cast<std::uint8_t>(greenOf(c));
    p[2] = static_cast<std::uint8_t>(redOf(c));
}

// One pixel under the pen or a filled figure's brush.
void paint(std::uint8_t* p, TColor c, TPenMode mode) {
    if (mode == TPenMode::Copy) {
        putColor(p, c);
    } else {
        // ANDing with white leaves the pixel as it was, and with black turns it black.
        p[0] &= static_cast<std::uint8_t>(blueOf(c));
        p[1] &= static_cast<std::uint8_t>(greenOf(c));
        p[2] &= static_cast<std::uint8_t>(redOf(c));
    }
}

// For a rectangle wholly off the bitmap the result is inverted, not normalised: left -5, right -2
// becomes left 0, right -2. Callers must test empty() or loop with `<`, which then runs zero
// times.
TRect clipTo(const TRect& r, int width, int height) {
    return TRect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                 std::min(r.bottom, height)};
}

}  // namespace

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : canvas_(this) {}

TBitmap::TBitmap(int width, int height) : canvas_(this) {
    setSize(width, height);
}

TBitmap::TBitmap(const TBitmap& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_), canvas_(other.canvas_) {
    // The copied canvas still points at `other`; without this line, drawing here would change the
    // source bitmap.
    canvas_.owner_ = this;
}

TBitmap::TBitmap(TBitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      canvas_(std::move(other.canvas_)) {
    canvas_.owner_ = this;
    // Keeps the moved-from bitmap a consistent 0 x 0 one; its canvas still points at itself, so it
    // can be sized and used again.
    other.pixels_.clear();
}

// Brings over the canvas settings (pen, brush, font, copy mode) as well as the pixels; assign() is
// the variant that leaves them alone.
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        canvas_ = other.canvas_;
        canvas_.owner_ = this;
    }
    return *this;
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        other.pixels_.clear();
        canvas_ = std::move(other.canvas_);
        canvas_.owner_ = this;
    }
    return *this;
}

TBitmap TBitmap::uninitialized(int width, int height) {
    TBitmap b;
    b.width_ = std::max(width, 0);
    b.height_ = std::max(height, 0);
    // A resize() without a fill value goes through the allocator's no-argument construct, which
    // leaves the bytes unset; setSize() passes 0xFF and so gets white.
    b.pixels_.resize(static_cast<std::size_t>(b.width_) * b.height_ * 3);
    return b;
}

void TBitmap::setSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    decltype(pixels_) grown(static_cast<std::size_t>(width) * height * 3, 0xFF);
    const std::size_t keepBytes = static_cast<std::size_t>(std::min(width, width_)) * 3;
    for (int y = 0; y < std::min(height, height_); ++y) {
        // scanLine() still uses the old width_ for its stride here, so the size members may change
        // only after this loop.
        std::copy_n(scanLine(y), keepBytes, grown.data() + static_cast<std::size_t>(y) * width * 3);
    }
    pixels_ = std::move(grown);
    width_ = width;
    height_ = height;
}

void TBitmap::assign(const TBitmap& other) {
    if (this == &other) return;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
}

namespace {

TBitmap readBmpFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw fileOpenError(fileName);
    // One read of the whole file: pictures are read at every scene change. A
    // folder opens but has no size to read.
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing a filesystem
    // exception, so it ends as a read error like the rest.
    if (!std::filesystem::is_regular_file(fileName, ec)) throw streamReadError();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw streamReadError();
    in.seekg(0);
    std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
    // A file shorter than expected fails here. An empty one passes, and decodeBmp() then rejects
    // it for lacking a file header.
    if (!in.read(reinterpret_cast<char*>(file.data()), size)) throw streamReadError();
    return decodeBmp(file);
}

}  // namespace

// Decodes into a local bitmap, so a file that fails to load leaves this one's size and pixels
// untouched.
void TBitmap::loadFromFile(const std::string& fileName) {
    TBitmap decoded;
    try {
        decoded = readBmpFile(fileName);
    } catch (EPlatformError& e) {
        e.setFileIfNone(fileName);
        // Rethrows the same exception object, so the file name just added travels with it.
        throw;
    }
    // Moves only size and pixels: assigning the whole bitmap would reset the canvas's pen, brush
    // and font to defaults.
    width_ = decoded.width_;
    height_ = decoded.height_;
    pixels_ = std::move(decoded.pixels_);
}

// ---------------------------------------------------------------- TCanvas

void TCanvas::fillRect(const TRect& r) {
    if (brush.style == TBrushStyle::Clear) return;
    TBitmap& bmp = *owner_;
    const TRect c = clipTo(r, bmp.width(), bmp.height());
    if (c.empty()) return;
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint8_t* p = bmp.scanLine(y) + static_cast<std::size_t>(c.left) * 3;
        for (int x = c.left; x < c.right; ++x, p += 3) putColor(p, brush.color);
    }
}

void TCanvas::copyRect(const TRect& dest, const TBitmap& src, const TRect& srcRect) {
    if (dest.empty() || srcRect.empty()) return;
    TBitmap& bmp = *owner_;
    // Copying within one bitmap reads from a snapshot, so overlapping areas come
    // out as the platform's blit leaves them.
    const TBitmap* from = &src;
    TBitmap snapshot;
    if (&src == &bmp) {
        snapshot.assign(src);
        from = &snapshot;
    }
    const TRect c = clipTo(dest, bmp.width(), bmp.height());
    const bool sameSize = dest.width() == srcRect.width() && dest.height() == srcRect.height();
    for (int y = c.top; y < c.bottom; ++y) {
        // Offsets count from the unclipped dest, so cutting off a part does not shift the rest:
        // with dest.left = -10, column 0 takes source column srcRect.left + 10.
        const long long dy = y - dest.top;
        const int sy = sameSize
                           ? static_cast<int>(srcRect.top + dy)
                           : static_cast<int>(srcRect.top + dy * srcRect.height() / dest.height());
        if (sy < 0 || sy >= from->height()) continue;
        std::uint8_t* d = bmp.scanLine(y);
        const std::uint8_t* s = from->scanLine(sy);
        for (int x = c.left; x < c.right; ++x) {
            const long long dx = x - dest.left;
            // When stretching, the division rounds down to the nearest source pixel: 2 columns
            // onto 4 give 0, 0, 1, 1, and 4 onto 2 give 0, 2. The product is formed in 64 bits so
            // that it cannot overflow.
            const int sx =
                sameSize ? static_cast<int>(srcRect.left + dx)
                         : static_cast<int>(srcRect.left + dx * srcRect.width() / dest.width());
            // A srcRect may reach outside the source; destination pixels with no source pixel keep
            // their colour.
            if (sx < 0 || sx >= from->width()) continue;
            std::uint8_t* dp = d + static_cast<std::size_t>(x) * 3;
            const std::uint8_t* sp = s + static_cast<std::size_t>(sx) * 3;
            // White source pixels change nothing under SrcAnd, nor do black ones under SrcPaint,
            // so a mask copy followed by a picture copy can leave the background showing around a
            // shape.
            switch (copyMode) {
                case TCopyMode::SrcCopy:
                    dp[0] = sp[0], dp[1] = sp[1], dp[2] = sp[2];
                    break;
                case TCopyMode::SrcPaint:
                    dp[0] |= sp[0], dp[1] |= sp[1], dp[2] |= sp[2];
                    break;
                case TCopyMode::SrcAnd:
                    dp[0] &= sp[0], dp[1] &= sp[1], dp[2] &= sp[2];
                    break;
            }
        }
    }
}

void TCanvas::draw(int x, int y, const TBitmap& src) {
    copyRect(TRect{x, y, x + src.width(), y + src.height()}, src,
             TRect{0, 0, src.width(), src.height()});
}

TColor TCanvas::pixel(int x, int y) const {
    const TBitmap& bmp = *owner_;
    if (x < 0 || y < 0 || x >= bmp.width() || y >= bmp.height()) return clInvalid;
    const std::uint8_t* p = bmp.scanLine(y) + static_cast<std::size_t>(x) * 3;
    return rgb(p[2], p[1], p[0]);
}

void TCanvas::setPixel(int x, int y, TColor c) {
    TBitmap& bmp = *owner_;
    if (x < 0 || y < 0 || x >= bmp.width() || y >= bmp.height()) return;
    putColor(bmp.scanLine(y) + static_cast<std::size_t>(x) * 3, c);
}

void TCanvas::rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    TBitmap& bmp = *owner_;
    auto plot = [&](int x, int y, TColor c) {
        if (x < 0 || y < 0 || x >= bmp.width() || y >= bmp.height()) return;
        paint(bmp.scanLine(y) + static_cast<std::size_t>(x) * 3, c, pen.mode);
    };
    if (brush.style == TBrushStyle::Solid) {
        // The fill stops short of the border, since in Mask mode a border pixel painted by both
        // brush and pen would mix the two colours. For rectangle(0, 0, 4, 3) the inside is x 1 to
        // 2 at y 1.
        const TRect inside =
            clipTo(TRect{x1 + 1, y1 + 1, x2 - 1, y2 - 1}, bmp.width(), bmp.height());
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x) plot(x, y, brush.color);
    }
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    for (int x = x1; x < x2; ++x) {
        plot(x, y1, pen.color);
        if (y2 - 1 != y1) plot(x, y2 - 1, pen.color);
    }
    // The corners belong to the rows above, so the sides start one row in and end one row early.
    for (int y = y1 + 1; y < y2 - 1; ++y) {
        plot(x1, y, pen.color);
        if (x2 - 1 != x1) plot(x2 - 1, y, pen.color);
    }
}

void TCanvas::moveTo(int x, int y) {
    penPos_ = {x, y};
}

// A line from the pen position towards (x, y), leaving the end point unpainted so
// that the next line of a polyline starts there without painting it twice.
void TCanvas::lineTo(int x, int y) {
    TBitmap& bmp = *owner_;
    int cx = penPos_.x;
    int cy = penPos_.y;
    const int dx = std::abs(x - cx);
    const int dy = std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    // Bresenham's line: err tracks the drift from the ideal line and decides whether to step in x,
    // y or both. From (0, 0) to (3, 1) it starts at 2 and paints (0, 0), (1, 0) and (2, 1).
    int err = dx - dy;
    while (cx != x || cy != y) {
        // Clips pixel by pixel while the walk goes on outside the bitmap, so a line with far-off
        // ends still crosses it at the right place; the time taken grows with the full length.
        if (cx >= 0 && cy >= 0 && cx < bmp.width() && cy < bmp.height())
            paint(bmp.scanLine(cy) + static_cast<std::size_t>(cx) * 3, pen.color, pen.mode);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            cx += sx;
        }
        if (e2 < dx) {
            err += dx;
            cy += sy;
        }
    }
    penPos_ = {x, y};
}

// A single point only moves the pen. To close an outline, repeat the first point at the end: it
// was already painted by the first segment.
void TCanvas::polyline(std::span<const TPoint> points) {
    if (points.empty()) return;
    moveTo(points.front().x, points.front().y);
    for (const TPoint& p : points.subspan(1)) lineTo(p.x, p.y);
}

void TCanvas::textOut(int x, int y, std::string_view utf8) {
    drawText(*owner_, x, y, utf8, font, brush.style == TBrushStyle::Solid, brush.color);
    // The pen moves past the text; widened so a far-off position cannot overflow.
    const long long end = static_cast<long long>(x) + textExtent(utf8).cx;
    penPos_ = {static_cast<int>(std::clamp<long long>(end, INT_MIN, INT_MAX)), y};
}

TSize TCanvas::textExtent(std::string_view utf8) const {
    // The kiri:: is needed because the member of the same name hides the free function.
    return kiri::textExtent(font, utf8);
}

TRect changedRect(const TBitmap& frame, const TBitmap& last) {
    return changedRect(frame, last, {0, 0, frame.width(), frame.height()});
}

// Trims equal rows from top and bottom, then narrows the columns. `last` must be as large as
// `frame`, because only the frame's size bounds the reads.
TRect changedRect(const TBitmap& frame, const TBitmap& last, const TRect& within) {
    const int x0 = std::max(within.left, 0);
    const int x1 = std::min(within.right, frame.width());
    const int y0 = std::max(within.top, 0);
    const int y1 = std::min(within.bottom, frame.height());
    if (x0 >= x1 || y0 >= y1) return {};
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 3;
    const auto same = [&](int y) {
        return std::memcmp(frame.scanLine(y) + x0 * 3, last.scanLine(y) + x0 * 3, bytes) == 0;
    };
    int top = y0;
    while (top < y1 && same(top)) ++top;
    if (top == y1) return {};
    // Needs no lower bound: row `top` is known to differ, so the scan upwards stops there at the
    // latest.
    int bottom = y1;
    while (same(bottom - 1)) --bottom;
    // Starts inverted and widens row by row, each row searching only outside the columns found so
    // far. Differences at 3 and 6 give left 3, right 7; a later row differing only at 5 changes
    // nothing.
    int left = x1;
    int right = x0;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* a = frame.scanLine(y);
        const std::uint8_t* b = last.scanLine(y);
        for (int x = x0; x < left; ++x) {
            if (std::memcmp(a + x * 3, b + x * 3, 3) != 0) {
                left = x;
                break;
            }
        }
        for (int x = x1 - 1; x >= right; --x) {
            if (std::memcmp(a + x * 3, b + x * 3, 3) != 0) {
                right = x + 1;
                break;
            }
        }
    }
    return {left, top, std::max(right, left + 1), bottom};
}

}  // namespace kiri
