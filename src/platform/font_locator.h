// Where the faces that the font table names are found. On the desktop fontconfig
// finds the installed faces (font_locator.cpp); the browser build has no
// fontconfig and keeps its faces as files of its own (font_locator_files.cpp).
// The build takes one of the two.
#pragma once

#include <string>

namespace kiri {

// One face of one file.
struct TFaceChoice {
    std::string file;
    int index = 0;
};

// The generic family that takes any sans-serif face there is, the last resort.
constexpr const char* kAnySansFamily = "sans-serif";

// The face of `family` nearest to the weight and slant asked for, or an empty file
// when no face of that family is there. Called with the font cache's lock held.
TFaceChoice locateFace(const char* family, bool bold, bool italic);

}  // namespace kiri
