// TBitmap: a 24-bit picture with the canvas operations the game draws with.
//
// Pixels are rows of blue-green-red bytes, top row first, with no padding. Every
// drawing operation clips to the bitmap; none of them ever scales a picture unless
// the two rectangles of a copy differ in size.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/types.h"

namespace kiri {

// Raster operations of a rectangle copy.
enum class TCopyMode {
    SrcCopy,   // destination = source
    SrcPaint,  // destination = destination OR source
    SrcAnd,    // destination = destination AND source
};

// How the pen (and the brush of a filled figure) combines with the pixels.
enum class TPenMode {
    Copy,  // pixel = colour
    Mask,  // pixel = pixel AND colour
};

enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor color = clBlack;
    TPenMode mode = TPenMode::Copy;
};

struct TBrush {
    TColor color = clWhite;
    TBrushStyle style = TBrushStyle::Solid;
};

class TBitmap;

// The drawing state of one bitmap: it lives with the bitmap, so settings made once
// (a font, a brush colour) stay for every later drawing, as the game expects.
class TCanvas {
public:
    TPen pen;
    TBrush brush;
    TFont font;
    TCopyMode copyMode = TCopyMode::SrcCopy;

    // Fills the rectangle with the brush colour (pen mode ignored).
    void fillRect(const TRect& r);
    // Copies srcRect of src onto dest with copyMode. Equal sizes copy pixel for
    // pixel; different sizes stretch with the nearest pixel.
    void copyRect(const TRect& dest, const TBitmap& src, const TRect& srcRect);
    // Places src with its top-left at (x, y), unscaled.
    void draw(int x, int y, const TBitmap& src);
    // clInvalid when (x, y) lies off the bitmap.
    TColor pixel(int x, int y) const;
    void setPixel(int x, int y, TColor c);
    // Outlines (x1,y1)-(x2-1,y2-1) with the pen and fills the inside with the
    // brush unless the brush is clear; both combine by the pen mode.
    void rectangle(int x1, int y1, int x2, int y2);
    // Lines from point to point with the pen; the last point is not painted.
    void polyline(std::span<const TPoint> points);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    // Text in the font's colour; a solid brush first fills the text cell.
    void textOut(int x, int y, std::string_view utf8);
    TSize textExtent(std::string_view utf8) const;

private:
    friend class TBitmap;
    explicit TCanvas(TBitmap* owner) : owner_(owner) {}
    TBitmap* owner_;
    TPoint penPos_;
};

// Storage that leaves new bytes uninitialised: a decoder that is about to write
// every pixel should not pay for filling them first.
template <typename T>
struct TNoInitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = TNoInitAllocator<U>;
    };
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);  // white, like a new bitmap of the platform
    // A bitmap whose pixels are unspecified until the caller writes every one.
    static TBitmap uninitialized(int width, int height);
    TBitmap(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(const TBitmap& other);
    TBitmap& operator=(TBitmap&& other) noexcept;
    ~TBitmap() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Changes the size, keeping the pixels that still fit; new pixels are white.
    void setSize(int width, int height);
    // Takes over the pixels and size of another bitmap; the canvas state stays.
    void assign(const TBitmap& other);
    // Loads a BMP file (any common variant); errors as the platform reports them.
    void loadFromFile(const std::string& fileName);

    std::uint8_t* scanLine(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    const std::uint8_t* scanLine(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * stride();
    }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 3; }
    std::span<std::uint8_t> bytes() { return pixels_; }
    std::span<const std::uint8_t> bytes() const { return pixels_; }

    TCanvas& canvas() { return canvas_; }
    const TCanvas& canvas() const { return canvas_; }

    friend bool samePixels(const TBitmap& a, const TBitmap& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t, TNoInitAllocator<std::uint8_t>> pixels_;
    TCanvas canvas_;
};

// The part of `frame` that differs from `last` (both of one size), or an empty
// rectangle: what a driver sends to the screen of a new frame.
TRect changedRect(const TBitmap& frame, const TBitmap& last);
// The same, looking only inside `within`, where the frame can have changed.
TRect changedRect(const TBitmap& frame, const TBitmap& last, const TRect& within);

}  // namespace kiri
