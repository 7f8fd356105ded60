/*
 * Renders an SVG file, or one layer of it, through librsvg onto a cairo surface and converts the
 * result to plain RGBA. renderSvg checks the fonts, loads the file, adds the style sheet, checks
 * the size, and only then draws, turned if asked, and copies the pixels out. Problems it detects
 * go through fail, which throws with the source's description in the message.
 */
#include "art/svg_render.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <stdexcept>

#include "interaction/mask_palette.h"

namespace kiri::art {

namespace {

// These deleters let unique_ptr release the library objects when fail throws halfway through
// renderSvg as well as on a normal return.
struct TGObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
struct TSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct TCairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of error: its text is copied before it is freed. Null is fine when the library
// gives no detail.
[[noreturn]] void fail(const TSvgSource& source, GError* error, const char* what) {
    std::string message = source.describe() + ": " + what;
    if (error) {
        message += ": ";
        message += error->message;
        g_error_free(error);
    }
    throw std::runtime_error(message);
}

// Sources may name mask colours as classes ("red0", "cyan", ...) instead of values,
// so a room's SVG reads like its rule table. Masks also lose every kind of smoothing,
// whatever the source says, so their pixels stay flat palette colours.
std::string styleSheet(bool mask) {
    std::string css;
    for (const TMaskColour& entry : kMaskPalette) {
        // The fixed text takes 15 characters and the terminator one, which leaves 48 for the name;
        // a longer one would be cut and lose its closing brace. The name is printed by explicit
        // length, so it need not end in a null.
        char rule[64];
        std::snprintf(rule, sizeof rule, ".%.*s{fill:#%02X%02X%02X}", int(entry.name.size()),
                      entry.name.data(), redOf(entry.value), greenOf(entry.value),
                      blueOf(entry.value));
        css += rule;
    }
    // Without !important, the universal selector would lose to more specific rules in the source.
    if (mask)
        css += "*{shape-rendering:crispEdges !important;text-rendering:optimizeSpeed !important}";
    return css;
}

// Fontconfig answers with the closest font it has even when the family is missing, so a match
// proves nothing until its own names are compared with the one asked for.
bool fontInstalled(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return false;
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    FcChar8* name = nullptr;
    // A font can carry several family names, so each is tried. The strings belong to match, which
    // must outlive the loop.
    for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        found |= family == reinterpret_cast<const char*>(name);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

// librsvg quietly sets text in some other face when the one asked for is missing,
// and the picture would then depend on the machine. Every family a source names must
// be installed under exactly that name.
void requireFonts(const TSvgSource& source) {
    // A file that cannot be opened yields empty text and no families; the load in renderSvg then
    // reports it.
    std::ifstream in(source.file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Searches the raw text, so attributes and style rules are both found. The capture stops at a
    // comma, so only the first family of a list counts: "DejaVu Sans, serif" requires DejaVu Sans.
    static const std::regex familyPattern(R"(font-family\s*[=:]\s*["']?\s*([^"';,]+))");
    std::set<std::string> families;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), familyPattern);
         it != std::sregex_iterator(); ++it) {
        std::string family = (*it)[1].str();
        while (!family.empty() && family.back() == ' ') family.pop_back();
        families.insert(family);
    }
    for (const std::string& family : families)
        if (!fontInstalled(family))
            fail(source, nullptr, ("the font \"" + family + "\" is not installed").c_str());
}

}  // namespace

// "room.svg#mask1" splits into file "room.svg" and layer "mask1". Without a "#" the layer is
// empty, which renderSvg takes as the whole document.
TSvgSource parseSvgSource(const std::string& text) {
    const auto hash = text.find('#');
    if (hash == std::string::npos) return {text, {}};
    return {text.substr(0, hash), text.substr(hash + 1)};
}

TRgbaImage renderSvg(const TSvgSource& source, int quarterTurns) {
    requireFonts(source);
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, TGObjectDeleter> handle(
        rsvg_handle_new_from_file(source.file.c_str(), &error));
    if (!handle) fail(source, error, "cannot read");
    // Must precede the size query, since physical units are converted with it: one inch becomes 96
    // pixels.
    rsvg_handle_set_dpi(handle.get(), 96.0);

    const std::string css = styleSheet(source.isMask());
    if (!rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(css.data()),
                                    css.size(), &error))
        fail(source, error, "style sheet rejected");

    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h))
        fail(source, nullptr, "the root element needs a width and a height in pixels");
    const int width = static_cast<int>(std::lround(w));
    const int height = static_cast<int>(std::lround(h));
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        fail(source, nullptr, "unusable picture size");
    // An odd turn would swap width and height, but the surface keeps them. Comparing with 0 also
    // catches negative odd turns, whose remainder is -1.
    if (quarterTurns % 2 != 0 && width != height)
        fail(source, nullptr, "only a square picture can be turned");

    std::unique_ptr<cairo_surface_t, TSurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, TCairoDeleter> cr(cairo_create(surface.get()));
    // Cairo applies the last transform to the drawing first: the centre moves to the origin, the
    // picture turns, and the centre moves back. Positive angles turn clockwise because y points
    // down; 5 turns act as 1.
    if (quarterTurns % 4 != 0) {
        cairo_translate(cr.get(), width / 2.0, height / 2.0);
        cairo_rotate(cr.get(), (quarterTurns % 4) * M_PI / 2.0);
        cairo_translate(cr.get(), -width / 2.0, -height / 2.0);
    }
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    // librsvg wants a layer's id with its leading "#", which parseSvgSource removed.
    const bool ok = source.layer.empty()
                        ? rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)
                        : rsvg_handle_render_layer(handle.get(), cr.get(),
                                                   ("#" + source.layer).c_str(), &viewport, &error);
    if (!ok) fail(source, error, source.layer.empty() ? "cannot render" : "cannot render layer");
    // Pending drawing must reach the surface before its memory is read directly.
    cairo_surface_flush(surface.get());

    // Cairo keeps native-endian 0xAARRGGBB words with premultiplied colour.
    TRgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows lie stride bytes apart, which cairo chooses and which need not equal width * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        std::uint8_t* out = image.rgba.data() + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            const unsigned premul[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            // Undoes the premultiplication, with a / 2 added to round: 100 stored at alpha 128
            // gives 25564 / 128 = 199. Alpha 0 is handled apart to avoid dividing by zero.
            for (int c = 0; c < 3; ++c)
                out[c] = a == 0 ? 0 : static_cast<std::uint8_t>((premul[c] * 255 + a / 2) / a);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

}  // namespace kiri::art
