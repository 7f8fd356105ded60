// The browser build's faces: no fontconfig and no installed fonts, only the font
// files the page puts into its own fonts folder (the same free faces as on the
// desktop, cut down by the build to the characters the game can show). A family
// whose file is not there is not there, as on a desktop without that face.
#include <array>
#include <filesystem>
#include <string_view>

#include "platform/font_locator.h"

namespace kiri {

namespace {

constexpr const char* kFontFolder = "/fonts/";

struct TFamilyFile {
    std::string_view family;
    const char* file;
};

// The families the font table names, by the file names of Debian's packages.
constexpr std::array<TFamilyFile, 6> kFamilyFiles{{
    {"IPAMincho", "ipam.ttf"},
    {"IPAPGothic", "ipagp.ttf"},
    {"IPAGothic", "ipag.ttf"},
    {"KouzanBrushFont", "kouzan-mouhitsu.ttf"},
    {"DejaVu Sans", "DejaVuSans.ttf"},
    {kAnySansFamily, "ipagp.ttf"},
}};

}  // namespace

TFaceChoice locateFace(const char* family, bool /*bold*/, bool /*italic*/) {
    // One file per family: bold and italic are made up when drawing, as on the
    // desktop, where these faces have no styles of their own either.
    for (const TFamilyFile& f : kFamilyFiles) {
        if (f.family != family) continue;
        const std::string file = std::string(kFontFolder) + f.file;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return {file, 0};
    }
    return {};
}

}  // namespace kiri
