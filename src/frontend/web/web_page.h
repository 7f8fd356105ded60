// The page's side of the web driver: the few JavaScript functions of
// web/driver.js that the driver calls, and the layout of the game's windows on
// the page. Everything here is in the page's CSS pixels unless it says otherwise.
#pragma once

#include <cstdint>

namespace kiri {

// Where the game's windows may go: the stage element (the whole window but the
// strip of page links below it, or the whole screen in full screen) and how many
// device pixels a CSS pixel is.
struct TStage {
    double width = 640;
    double height = 480;
    double pixelRatio = 1;
};

// Reads the stage's size now.
TStage readStage();

// Device pixels per frame pixel for windows of the game on this stage: the largest
// whole number at which a frame of frameWidth × frameHeight fits, so every pixel of
// the game is a crisp square; a fraction only on a stage too small for one.
double stageScale(const TStage& stage, int frameWidth, int frameHeight);

// One window's element on the stage: its frame's size and where it shows.
struct TPlacement {
    int frameWidth = 0;
    int frameHeight = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int layer = 0;        // higher layers show above lower ones
    bool framed = false;  // with a caption bar and a border, as a box over the page
    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

}  // namespace kiri

// web/driver.js.
extern "C" {
// Opens window `id`'s element on the stage, hidden until it is first placed.
void kiri_canvas_open(int id);
void kiri_canvas_close(int id);
void kiri_canvas_place(int id, int frameWidth, int frameHeight, double left, double top,
                       double width, double height, int layer, int framed);
void kiri_canvas_caption(int id, const char* utf8);
// Paints RGBA pixels (w × h, rows without padding) at (x, y) of the window's frame.
void kiri_canvas_paint(int id, const std::uint8_t* rgba, int x, int y, int w, int h);
void kiri_stage_size(double* width, double* height, double* pixelRatio);
// The screen's size in device pixels.
void kiri_screen_size(int* width, int* height);
// The pointer's picture: `key` names a picture the page may have kept; null
// pixels with a key of 0 hide the pointer.
void kiri_pointer_picture(int key, const std::uint8_t* rgba, int w, int h, int hotX, int hotY);
// The hidden text field that takes typed text and the input method's composition
// sits over the box with the focus, or is let go.
void kiri_text_focus(double left, double top, double width, double height);
void kiri_text_release();
// Asks the browser for full screen (of the stage), or leaves it.
void kiri_full_screen(int on);
int kiri_full_screen_now();
// Tells the page that the first frame is on screen.
void kiri_first_frame();
// The browser downloads `size` bytes as a file named `name` (UTF-8).
void kiri_download(const char* name, const std::uint8_t* data, int size);
}
