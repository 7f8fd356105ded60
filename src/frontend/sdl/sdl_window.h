// TSdlWindow: the SDL window of one visible form.
//
// The form's composed frame reaches the screen through SDL's window surface: no
// OpenGL, no renderer. Windowed, every frame pixel is a square of `scale` screen
// pixels (the desktop's scale factor, a whole number) and the window is exactly
// the frame's size times that; in full screen the frame is scaled to the screen
// keeping its shape, with black bars. Scaling picks the nearest pixel, so the
// game's pictures stay crisp, and mouse positions map back exactly.
//
// The window follows the form's settings (caption, icon, border, stay-on-top,
// state, position) when its settingsVersion() changes, and the display's
// full-screen mode when that changes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiri {

class TForm;
class TSdlDisplay;

class TSdlWindow {
public:
    // Opens the window hidden; the first present() shows it.
    TSdlWindow(TForm& form, TSdlDisplay& display, int scale);
    ~TSdlWindow();
    TSdlWindow(const TSdlWindow&) = delete;
    TSdlWindow& operator=(const TSdlWindow&) = delete;

    TForm& form() const { return form_; }
    SDL_Window* handle() const { return window_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }

    // Screen pixels per frame pixel from now on; a window (not full screen) takes
    // the new size at once, centred again when its form asks to be centred.
    void setScale(int scale);
    int scale() const { return scale_; }
    // Applies what changed of the form's settings and of the display's full-screen
    // mode; resizes the window to a frame of frameWidth × frameHeight.
    void applySettings(int frameWidth, int frameHeight);
    // Shows a new frame, which differs from the last one only inside `changed`.
    // Only the part that differs is converted and sent to the window system: a
    // blinking mark costs a mark's pixels.
    void present(const TBitmap& frame, const TRect& changed);
    // Shows the last frame again, after the window system lost the pixels or the
    // window changed size.
    void repaint();
    bool shown() const { return shown_; }

    // A point in window coordinates as a frame pixel; points beyond the frame
    // (over the bars, or outside while the mouse is held) map beyond its edges.
    TPoint toFrame(int x, int y) const;
    // A rectangle of the frame in window coordinates.
    SDL_Rect toWindow(const TRect& frameRect) const;

private:
    struct TApplied {
        std::uint64_t settings = 0;
        std::uint64_t display = 0;
        int frameWidth = 0;
        int frameHeight = 0;
        friend bool operator==(const TApplied&, const TApplied&) = default;
    };
    bool fullScreen() const;
    void applyFullScreen(bool wanted);
    void applyIcon();
    void placeWindow();
    // Where the frame lands on the window surface.
    SDL_Rect frameRect() const;
    // Sends part of the staged frame (all of it when empty) to the window.
    void paint(const TRect& part);
    int windowWidth() const;
    int windowHeight() const;

    TForm& form_;
    TSdlDisplay& display_;
    int scale_;
    SDL_Window* window_ = nullptr;
    // The last frame as it came, and in the window surface's pixel format.
    TBitmap last_;
    SDL_Surface* staging_ = nullptr;
    TApplied applied_;
    std::optional<Uint32> fullScreenFlags_;
    TBitmap icon_;
    // The position settings last applied (position, left, top).
    std::string placed_;
    bool shown_ = false;
};

}  // namespace kiri
