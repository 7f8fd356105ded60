// Basic value types shared by the whole toolkit: colours, points, rectangles.
#pragma once

#include <cstdint>

namespace kiri {

// A colour as the canvas stores and reads it: 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor rgb(unsigned r, unsigned g, unsigned b) {
    return static_cast<TColor>((b & 0xFFu) << 16 | (g & 0xFFu) << 8 | (r & 0xFFu));
}
constexpr unsigned redOf(TColor c) {
    return c & 0xFFu;
}
constexpr unsigned greenOf(TColor c) {
    return (c >> 8) & 0xFFu;
}
constexpr unsigned blueOf(TColor c) {
    return (c >> 16) & 0xFFu;
}

// What a pixel read off the edge of a bitmap returns. Its top byte is set, so it
// can never equal a 24-bit colour, and a click outside a mask matches nothing.
constexpr TColor clInvalid = 0xFFFFFFFFu;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Half-open like the platform's RECT: covers left..right-1 and top..bottom-1.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect rectOf(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

}  // namespace kiri
