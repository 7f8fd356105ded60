/*
 * Answers questions about the primary display's modes, records the mode wanted for full screen,
 * and works out the whole-number scale for windows. changeMode() looks the wanted mode up through
 * enumMode() and stores SDL's own record of it, raising version_ when the choice differs from the
 * last. desktopScale() gives the scale the desktop suggests, and fittingScale() lowers a scale
 * until the window fits.
 */
#include "frontend/sdl/sdl_display.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace kiri {

namespace {

constexpr int kPrimary = 0;
constexpr double kStandardDpi = 96.0;

// Xft.dpi from the resources the X server holds for the desktop, or 0.
double xftDpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        const std::string_view all(resources);
        constexpr std::string_view kKey = "Xft.dpi:";
        for (std::size_t at = 0; at < all.size();) {
            // The last line may lack a newline: find() then gives npos, which min() cuts to the
            // end of the text, and the loop stops after it.
            const std::size_t end = std::min(all.find('\n', at), all.size());
            const std::string_view line = all.substr(at, end - at);
            if (line.substr(0, kKey.size()) == kKey) {
                dpi = std::atof(std::string(line.substr(kKey.size())).c_str());
                break;
            }
            at = end + 1;
        }
    }
    // The resource text belongs to the display connection, so it must be read before this closes
    // it.
    XCloseDisplay(display);
    return dpi;
}

}  // namespace

TDisplayMode displayModeOf(const SDL_DisplayMode& mode) {
    return {mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
}

TDisplayMode TSdlDisplay::currentMode() const {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(kPrimary, &mode) != 0) return {};
    return displayModeOf(mode);
}

std::optional<TDisplayMode> TSdlDisplay::enumMode(int index) const {
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetDisplayMode(kPrimary, index, &mode) != 0) return std::nullopt;
    return displayModeOf(mode);
}

bool TSdlDisplay::changeMode(const TDisplayMode& wanted) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(kPrimary, &desktop) != 0) return false;
    std::optional<SDL_DisplayMode> chosen;
    // For the desktop's own mode chosen stays empty, which clears fullScreenMode_.
    if (displayModeOf(desktop) != wanted) {
        // The list runs from the best refresh rate down: the first match is the one.
        for (int i = 0; const auto mode = enumMode(i); ++i) {
            if (*mode != wanted) continue;
            chosen.emplace();
            // Fetched again because TDisplayMode drops the refresh rate and the driver's data,
            // which SDL's record keeps.
            SDL_GetDisplayMode(kPrimary, i, &*chosen);
            break;
        }
        if (!chosen) return false;
    }
    // The contents are compared only when both are set; two empty choices count as the same.
    const bool same = chosen.has_value() == fullScreenMode_.has_value() &&
                      (!chosen || std::memcmp(&*chosen, &*fullScreenMode_, sizeof *chosen) == 0);
    if (!same) {
        fullScreenMode_ = chosen;
        ++version_;
    }
    return true;
}

int desktopScale() {
    double scale = 1;
    if (const char* gdk = std::getenv("GDK_SCALE"); gdk != nullptr && std::atoi(gdk) > 0) {
        scale = std::atoi(gdk);
    } else if (const double dpi = xftDpi(); dpi > 0) {
        scale = dpi / kStandardDpi;
    }
    // 144 dpi gives 1.5 and rounds to 2, 120 dpi gives 1.25 and rounds to 1. The lower bound
    // catches values that round to 0.
    return std::max(1, static_cast<int>(std::lround(scale)));
}

int fittingScale(int wanted, int frameWidth, int frameHeight, int usableWidth, int usableHeight) {
    int scale = std::max(wanted, 1);
    // A 640 × 500 window wanted at 3 with 1366 × 740 free is too wide at 3 and too high at 2, so
    // it gets 1.
    while (scale > 1 && (frameWidth * scale > usableWidth || frameHeight * scale > usableHeight))
        --scale;
    return scale;
}

}  // namespace kiri
