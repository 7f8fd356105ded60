// Pixels with transparency, as the SVG renderer produces them and the cursor writer
// takes them.
#pragma once

#include <cstdint>
#include <vector>

namespace kiri::art {

// Top row first, four bytes a pixel: red, green, blue, alpha (not premultiplied).
struct TRgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace kiri::art
