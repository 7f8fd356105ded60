// TWebDriver: the application's loop in a browser page, in real time.
//
// A page never blocks: the driver runs when the browser calls it (an input event,
// a timer it asked for) and returns at once. Each time it runs what is due, lets
// every visible form's canvas follow its form (a new frame when the compositor
// drew one, the pointer's picture, the text field for a focused edit box, full
// screen for a maximised main window), then asks the browser for one timer
// (setTimeout) at the application's next deadline (a tick, the end of a pause, a
// hint) or the pointer's next animation frame. With none of them it asks for
// nothing at all, and a page showing a still screen costs no CPU: there is no
// requestAnimationFrame loop.
//
// The main window sits in the middle of the page with black bars around it; the
// other visible forms (the slot dialog) are boxes over it, always on top. Boxes
// of the application (confirmations, errors) and the menu bar are drawn by the
// compositor into the main window's frame, as on the desktop.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "frontend/web/web_canvas.h"
#include "frontend/web/web_cursor.h"
#include "frontend/web/web_display.h"
#include "frontend/web/web_input.h"
#include "platform/compositor.h"
#include "platform/driver_queue.h"
#include "platform/media_player.h"
#include "platform/sound.h"

namespace kiri {

class TApplication;
class TForm;

class TWebDriver {
public:
    TWebDriver(TApplication& app, TWebDisplay& display);
    ~TWebDriver();
    TWebDriver(const TWebDriver&) = delete;
    TWebDriver& operator=(const TWebDriver&) = delete;

    // Hands work to the game; it runs soon, between handlers, through the catch
    // site, never during a pause.
    TPostFn poster();

    // Starts taking the page's events and shows the first frames.
    void start();
    // While held, input waits in order and reaches the game when let go; the game
    // runs on meanwhile. The page holds it while the game's later files arrive.
    void holdInput(bool hold);

    // What the page reports. mouse() and key() take html5.h's events and say
    // whether they were the game's.
    bool mouse(int eventType, const EmscriptenMouseEvent& e);
    bool key(int eventType, const EmscriptenKeyboardEvent& e);
    bool wheel(const EmscriptenWheelEvent& e);
    void text(const std::string& utf8);
    void compose(const std::string& utf8);
    // The close button of a box's caption bar.
    void closeWindow(int canvasId);
    // The stage changed size, or the browser entered or left full screen.
    void stageChanged();

    // Runs what is due, shows it and asks for the next wake-up. Every event ends here.
    void round();

private:
    void deliver(TInputEvent event);
    // Canvases follow the forms; frames, the pointer, text input and full screen
    // follow them.
    void sync();
    void layOut();
    void schedule();
    static void onTimer(void* self);
    TWebCanvas* canvasOf(const TForm* form) const;
    TWebCanvas* canvasAt(double x, double y) const;

    TApplication& app_;
    TWebDisplay& display_;
    TCompositor compositor_;
    struct TSlot {
        std::unique_ptr<TWebCanvas> canvas;
        TBitmap frame;
    };
    std::map<const TForm*, TSlot> canvases_;
    int nextCanvasId_ = 1;
    TWebInput input_;
    TWebCursor cursor_;
    // Device pixels per game pixel, and the stage's pixel ratio.
    double scale_ = 1;
    double pixelRatio_ = 1;
    TDriverQueue queue_;
    std::deque<TInputEvent> held_;
    bool holding_ = false;
    // The timer asked of the browser, and when it fires.
    long timer_ = 0;
    std::optional<TMicros> timerAt_;
    // Whether the page is asked to be in full screen.
    bool fullScreen_ = false;
    bool firstFrameShown_ = false;
};

// What the driver hands the game: its application and the page's services.
struct TWebServices {
    TApplication& app;
    TMusicBackend& music;
    TSoundPlayer& sounds;
    TWebDisplay& display;
    // The game's data folder in the page's file system.
    const std::string& dataDir;
};

struct TWebOptions {
    // Builds the game's windows over the services; what it returns lives as long
    // as the page.
    std::function<std::shared_ptr<void>(const TWebServices& services)> startGame;
    std::string dataDir;
};

// The game in the page: starts it and returns at once; from then on the browser's
// events and timers drive it. Returns 0, or 1 when the game could not start (said
// on the console).
int runWeb(const TWebOptions& options);

}  // namespace kiri
