// Renders our SVG sources with librsvg into straight-alpha RGBA pixels.
//
// A source names a whole document ("hall.svg") or one layer of it ("hall.svg#mask"):
// the layer is the element with that id, drawn alone but in the document's own
// coordinates, so the layers of one file line up pixel for pixel. Layers whose id
// begins with "mask" are drawn without antialiasing, as hotspot masks must be.
#pragma once

#include <string>

#include "art/rgba_image.h"

namespace kiri::art {

struct TSvgSource {
    std::string file;
    std::string layer;  // empty: the whole document

    bool isMask() const { return layer.rfind("mask", 0) == 0; }
    std::string describe() const { return layer.empty() ? file : file + "#" + layer; }
};

// "file.svg" or "file.svg#layer".
TSvgSource parseSvgSource(const std::string& text);

// Renders at the document's own size in pixels, rotated by quarterTurns × 90° clockwise
// about the centre (a square picture keeps its size). Throws std::runtime_error with
// librsvg's message when the file cannot be read or has no such layer.
TRgbaImage renderSvg(const TSvgSource& source, int quarterTurns = 0);

}  // namespace kiri::art
