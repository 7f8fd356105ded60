/*
 * Keeps an SDL window in step with a form and shows the form's frame in it, at a whole-number
 * scale or fitted to the full screen. present converts the changed part of the 24-bit frame into
 * staging_, a surface in the window's own pixel format, and paint copies that to the screen.
 * frameRect decides where the frame lies, and painting, toFrame and toWindow all use it, so clicks
 * land on the pixels the player sees. applySettings compares versions and sizes with those last
 * applied and acts on the differences; the window stays hidden until the first present.
 */
#include "frontend/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "frontend/sdl/sdl_display.h"
#include "platform/form.h"

namespace kiri {

namespace {

// Division rounding towards minus infinity, so that points left of or above the
// frame map to negative frame pixels.
int floorDiv(std::int64_t a, std::int64_t b) {
    // C++ division cuts towards zero: -1 / 2 gives 0, and as 0 * 2 > -1 the result becomes -1.
    // This holds for a positive b, which toFrame ensures by returning early for an empty
    // rectangle.
    const std::int64_t q = a / b;
    return static_cast<int>(q * b > a ? q - 1 : q);
}

}  // namespace

TSdlWindow::TSdlWindow(TForm& form, TSdlDisplay& display, int scale)
    : form_(form), display_(display), scale_(std::max(scale, 1)) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (form.borderStyle() == TBorderStyle::None) flags |= SDL_WINDOW_BORDERLESS;
    if (form.formStyle() == TFormStyle::StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // The lower bound of 1 gives a form with an empty frame a window of valid size too.
    window_ = SDL_CreateWindow(form.caption().c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, std::max(form.frameWidth(), 1) * scale_,
                               std::max(form.frameHeight(), 1) * scale_, flags);
    if (window_ == nullptr) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
}

TSdlWindow::~TSdlWindow() {
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
    SDL_DestroyWindow(window_);
}

bool TSdlWindow::fullScreen() const {
    return form_.windowState() == TWindowState::Maximized;
}

int TSdlWindow::windowWidth() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int TSdlWindow::windowHeight() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

void TSdlWindow::applyIcon() {
    if (form_.icon.empty() || samePixels(form_.icon, icon_)) return;
    // The surface made below borrows these pixels instead of copying them, so they must outlive
    // it; the copy also lets the next call skip an unchanged icon.
    icon_ = form_.icon;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon_.bytes().data(), icon_.width(), icon_.height(), 24,
                                           static_cast<int>(icon_.stride()), SDL_PIXELFORMAT_BGR24);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void TSdlWindow::placeWindow() {
    if (form_.position() == TPosition::ScreenCenter) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    SDL_Rect bounds{0, 0, 0, 0};
    // A failed display lookup is negative and falls back to display 0. Form positions are in frame
    // pixels from that display's corner: left 100 at scale 2, on a display starting at 1920, gives
    // 2120.
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds);
    SDL_SetWindowPosition(window_, bounds.x + form_.left() * scale_,
                          bounds.y + form_.top() * scale_);
}

void TSdlWindow::applyFullScreen(bool wanted) {
    const auto& mode = display_.fullScreenMode();
    const Uint32 flags = !wanted ? 0 : mode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Set ahead of the early return, so that a changed mode also reaches a window that is already
    // full screen.
    if (flags == SDL_WINDOW_FULLSCREEN) SDL_SetWindowDisplayMode(window_, &*mode);
    if (fullScreenFlags_ == flags) return;
    const bool wasFullScreen = fullScreenFlags_.value_or(0) != 0;
    SDL_SetWindowFullscreen(window_, flags);
    fullScreenFlags_ = flags;
    // The size and scale may have changed during full screen, when setScale and applySettings
    // leave the window's size alone, so both size and place are set again here.
    if (wasFullScreen && flags == 0) {
        SDL_SetWindowSize(window_, form_.frameWidth() * scale_, form_.frameHeight() * scale_);
        placeWindow();
    }
}

void TSdlWindow::setScale(int scale) {
    scale = std::max(scale, 1);
    if (scale == scale_) return;
    scale_ = scale;
    if (!fullScreen()) {
        SDL_SetWindowSize(window_, form_.frameWidth() * scale_, form_.frameHeight() * scale_);
        placeWindow();
    }
    if (shown_) repaint();
}

void TSdlWindow::applySettings(int frameWidth, int frameHeight) {
    const TApplied now{form_.settingsVersion(), display_.version(), frameWidth, frameHeight};
    // Nothing below runs while the form's settings, the display's version and the frame size all
    // stay the same, which keeps repeated calls cheap.
    if (now == applied_) return;
    const bool first = applied_.settings == 0;
    const bool settingsChanged = now.settings != applied_.settings;
    const bool sizeChanged =
        now.frameWidth != applied_.frameWidth || now.frameHeight != applied_.frameHeight;
    applied_ = now;

    if (settingsChanged) {
        SDL_SetWindowTitle(window_, form_.caption().c_str());
        applyIcon();
        SDL_SetWindowBordered(window_,
                              form_.borderStyle() == TBorderStyle::None ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowAlwaysOnTop(window_,
                                 form_.formStyle() == TFormStyle::StayOnTop ? SDL_TRUE : SDL_FALSE);
    }
    applyFullScreen(fullScreen());
    if (!fullScreen()) {
        if (sizeChanged) SDL_SetWindowSize(window_, frameWidth * scale_, frameHeight * scale_);
        // The window system lets the player move the window: only a change of the
        // position settings puts it back where the form says.
        if (settingsChanged) {
            const std::string place = std::to_string(static_cast<int>(form_.position())) + "," +
                                      std::to_string(form_.left()) + "," +
                                      std::to_string(form_.top());
            // The first call places the window whatever the settings; later ones do so only when
            // position, left or top differ from the text kept in placed_.
            if (first || place != placed_) placeWindow();
            placed_ = place;
        }
        const bool minimized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
        // A window not shown yet is left alone here; present minimizes it right after showing it.
        if (form_.windowState() == TWindowState::Minimized && !minimized && shown_)
            SDL_MinimizeWindow(window_);
        if (form_.windowState() == TWindowState::Normal && minimized) SDL_RestoreWindow(window_);
    }
    if (shown_) repaint();
}

void TSdlWindow::present(const TBitmap& frame, const TRect& changed) {
    if (!shown_) {
        // Shown before the first paint: pixels drawn into a window that is not yet
        // on screen would be lost.
        SDL_ShowWindow(window_);
        shown_ = true;
        if (form_.windowState() == TWindowState::Minimized) SDL_MinimizeWindow(window_);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || frame.empty()) return;
    TRect part;
    // The first frame, a new frame size or a new window pixel format rebuilds the staging surface,
    // and then the whole frame counts as changed. Otherwise last_ must go on matching what
    // staging_ holds, so just the rows and columns of the changed part are copied into it.
    if (staging_ == nullptr || staging_->w != frame.width() || staging_->h != frame.height() ||
        staging_->format->format != surface->format->format) {
        if (staging_ != nullptr) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, frame.width(), frame.height(), 32,
                                                  surface->format->format);
        if (staging_ == nullptr) return;
        SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
        last_ = frame;
        part = {0, 0, frame.width(), frame.height()};
    } else {
        part = changedRect(frame, last_, changed);
        if (part.empty()) return;
        for (int y = part.top; y < part.bottom; ++y)
            std::memcpy(last_.scanLine(y) + part.left * 3, frame.scanLine(y) + part.left * 3,
                        static_cast<std::size_t>(part.width()) * 3);
    }
    // Both pointers start at the part's top left pixel. For left 10 and top 5, the source is 30
    // bytes into row 5 and, with four-byte staging pixels, the target is 40 bytes into row 5.
    SDL_ConvertPixels(part.width(), part.height(), SDL_PIXELFORMAT_BGR24,
                      frame.scanLine(part.top) + part.left * 3, static_cast<int>(frame.stride()),
                      staging_->format->format,
                      static_cast<Uint8*>(staging_->pixels) + part.top * staging_->pitch +
                          part.left * staging_->format->BytesPerPixel,
                      staging_->pitch);
    // An empty rectangle tells paint to draw the whole frame.
    paint(part.width() == frame.width() && part.height() == frame.height() ? TRect{} : part);
}

SDL_Rect TSdlWindow::frameRect() const {
    if (staging_ == nullptr) return {0, 0, 0, 0};
    const int fw = staging_->w;
    const int fh = staging_->h;
    if (!fullScreen()) return {0, 0, fw * scale_, fh * scale_};
    // Full screen: the client area fills the screen keeping its shape; a menu bar
    // hangs above it, and whatever does not fit is cut at the bottom, as in the
    // maximised window of old.
    const int w = windowWidth();
    const int h = windowHeight();
    const int clientHeight = std::max(form_.clientHeight(), 1);
    const int barHeight = fh - form_.clientHeight();
    SDL_Rect r;
    // Compares w / clientWidth with h / clientHeight by cross-multiplying in 64 bits, with the
    // frame's width as the client's. A 640 x 500 frame with a 480 high client on a 1920 x 1080
    // screen takes the second branch: r.w is 1440 and r.h is 1125.
    if (static_cast<std::int64_t>(w) * clientHeight <= static_cast<std::int64_t>(h) * fw) {
        r.w = w;
        r.h = static_cast<int>(static_cast<std::int64_t>(fh) * w / fw);
    } else {
        r.w = static_cast<int>(static_cast<std::int64_t>(fw) * h / clientHeight);
        r.h = static_cast<int>(static_cast<std::int64_t>(fh) * r.w / fw);
    }
    const int clientShown = r.h - static_cast<int>(static_cast<std::int64_t>(barHeight) * r.h / fh);
    r.x = (w - r.w) / 2;
    // Centres the client area, then moves up by the bar's height, but not past the screen's top.
    // In the example the bar takes 45 of the 1125 rows and the client 1080, so 0 - 45 becomes 0
    // and the last 45 rows are cut.
    r.y = std::max((h - clientShown) / 2 - (r.h - clientShown), 0);
    return r;
}

void TSdlWindow::repaint() {
    paint({});
}

void TSdlWindow::paint(const TRect& part) {
    // Fetched anew for each paint, because SDL invalidates the window's surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || staging_ == nullptr) return;
    SDL_Rect to = frameRect();
    // A part goes alone only where frame pixels are whole squares of screen
    // pixels; scaled by a fraction, the whole frame is drawn again so that its
    // pixels keep their widths.
    if (!part.empty() && !fullScreen()) {
        SDL_Rect from{part.left, part.top, part.width(), part.height()};
        // At scale 2, a part at left 10 with width 5 lands at 20 with width 10, so no neighbouring
        // pixel needs redrawing.
        SDL_Rect onto{to.x + part.left * scale_, to.y + part.top * scale_, part.width() * scale_,
                      part.height() * scale_};
        if (scale_ == 1) {
            SDL_BlitSurface(staging_, &from, surface, &onto);
        } else {
            SDL_BlitScaled(staging_, &from, surface, &onto);
        }
        SDL_UpdateWindowSurfaceRects(window_, &onto, 1);
        return;
    }
    // Where the frame does not cover the surface, the margins are blacked out first, or older
    // pixels would stay there.
    if (to.x > 0 || to.y > 0 || to.w < surface->w || to.h < surface->h)
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (to.w == staging_->w && to.h == staging_->h) {
        SDL_BlitSurface(staging_, nullptr, surface, &to);
    } else {
        SDL_BlitScaled(staging_, nullptr, surface, &to);
    }
    SDL_UpdateWindowSurface(window_);
}

TPoint TSdlWindow::toFrame(int x, int y) const {
    const SDL_Rect r = frameRect();
    // Before the first frame there is no rectangle to map through, so the point comes back
    // unchanged.
    if (r.w <= 0 || r.h <= 0) return {x, y};
    // With r.x 240, r.w 1440 and a frame 640 wide, x 600 gives 360 * 640 / 1440 = 160, and x 239
    // gives -1 rather than 0.
    return {floorDiv(static_cast<std::int64_t>(x - r.x) * staging_->w, r.w),
            floorDiv(static_cast<std::int64_t>(y - r.y) * staging_->h, r.h)};
}

SDL_Rect TSdlWindow::toWindow(const TRect& frame) const {
    const SDL_Rect r = frameRect();
    if (r.w <= 0 || r.h <= 0) return {frame.left, frame.top, frame.width(), frame.height()};
    const auto x = [&](int v) {
        return r.x + static_cast<int>(std::int64_t{v} * r.w / staging_->w);
    };
    const auto y = [&](int v) {
        return r.y + static_cast<int>(std::int64_t{v} * r.h / staging_->h);
    };
    // Sizes are differences of mapped edges, so rectangles that touch in the frame still touch in
    // the window. At 2.25 screen pixels per frame pixel and r.x 0, edges 3 and 5 map to 6 and 11,
    // a width of 5, where scaling the width 2 alone would give 4.
    return {x(frame.left), y(frame.top), x(frame.right) - x(frame.left),
            y(frame.bottom) - y(frame.top)};
}

}  // namespace kiri
