// Reference frames: a whole composed window compared, pixel for pixel, with a PNG
// kept beside the scripts. A frame that differs is written out with a picture of
// where it differs, for a developer to look at; rewriting the references is a
// separate, deliberate run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace kiri {

struct TReferenceFrames {
    // Where a reference named by a relative path is found: the script's folder.
    std::filesystem::path referenceDir = ".";
    // Where a frame that differs is written.
    std::filesystem::path outputDir = ".";
    // Writes each frame as its new reference instead of comparing.
    bool rewrite = false;
};

// Nothing when `frame` equals the reference `name` in all but at most `tolerance`
// pixels (or, when rewriting, once the reference is written); otherwise what
// differs, after writing the frame as NAME.actual.png and the differences as
// NAME.diff.png into the output folder.
std::optional<std::string> checkReferenceFrame(const TBitmap& frame, const std::string& name,
                                               const TReferenceFrames& where,
                                               std::size_t tolerance = 0);

// A picture of the differences: the frame dimmed to grey where it matches the
// reference, magenta where it does not (both of one size).
TBitmap differencePicture(const TBitmap& frame, const TBitmap& reference);

}  // namespace kiri
