// TSdlDriver: the application's loop on SDL, in real time.
//
// It sleeps in SDL's event wait until the next input, or until the application's
// next deadline (a tick, the end of a pause, a hint) or the pointer's next
// animation frame, whichever comes first; with none of them it waits for input
// alone, and the process does not wake at all. After every round it lets each
// visible form's window follow its form: settings, a new frame when the
// compositor drew one, the pointer's picture, and text input for a focused edit
// box.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "frontend/sdl/sdl_cursor.h"
#include "frontend/sdl/sdl_input.h"
#include "frontend/sdl/sdl_posting.h"
#include "frontend/sdl/sdl_window.h"
#include "platform/compositor.h"
#include "platform/display_service.h"
#include "platform/driver_queue.h"
#include "platform/media_player.h"
#include "platform/sound.h"

namespace kiri {

class TApplication;
class TForm;
class TSdlDisplay;

// SDL's video, set up the way the game wants it, for as long as this lives.
class TSdlVideo {
public:
    // Throws std::runtime_error with SDL's reason when there is no display.
    TSdlVideo();
    ~TSdlVideo();
    TSdlVideo(const TSdlVideo&) = delete;
    TSdlVideo& operator=(const TSdlVideo&) = delete;
};

class TSdlDriver {
public:
    // SDL's video must be up. Windows take `scale` screen pixels per frame pixel
    // (or the scale the application's screen asks for, when it asks for one), less
    // where the screen is too small for that. Sets the application's screen size,
    // in those scaled pixels.
    TSdlDriver(TApplication& app, TSdlDisplay& display, int scale);
    ~TSdlDriver();
    TSdlDriver(const TSdlDriver&) = delete;
    TSdlDriver& operator=(const TSdlDriver&) = delete;

    // Hands work to the game's thread from any thread; it runs between handlers,
    // through the catch site, never during a pause.
    TPostFn poster() const { return poster_.poster(); }

    // Runs until the application ends.
    void run();
    // One round: waits for input or the next deadline, but no longer than
    // `limitMs` when given; handles what came, runs what is due and shows it.
    void step(std::optional<int> limitMs = std::nullopt);

    TSdlWindow* windowOf(const TForm* form) const;
    TSdlWindow* windowById(Uint32 id) const;

    // Called once, when the first frame is on screen.
    std::function<void()> onFirstFrame;

private:
    struct TSlot {
        std::unique_ptr<TSdlWindow> window;
        TBitmap frame;
    };
    void handle(const SDL_Event& event);
    void windowEvent(const SDL_WindowEvent& event);
    // The windows and the pointer follow the scale the screen asks for.
    void followScale();
    void setScreenSize();
    // Windows follow the forms; frames, the pointer and text input follow them.
    void sync();

    TApplication& app_;
    TSdlDisplay& display_;
    int desktopScale_;
    int asked_ = 0;  // the screen's window scale last followed
    int scale_;
    TCompositor compositor_;
    std::map<const TForm*, TSlot> windows_;
    TSdlPoster poster_;
    TSdlInput input_;
    TSdlCursor cursor_;
    TDriverQueue queue_;
    const TForm* raised_ = nullptr;
    bool firstFrameShown_ = false;
};

// What the driver hands the game: its application and the services of the real
// machine.
struct TWindowedServices {
    TApplication& app;
    TMusicBackend& music;
    TSoundPlayer& sounds;
    TDisplayService& display;
    TShellService& shell;
};

struct TWindowedOptions {
    // Builds the game's windows over the services; what it returns lives until the
    // loop ends.
    std::function<std::shared_ptr<void>(const TWindowedServices& services)> startGame;
    // The game's data folder: the music's own soundfont is looked for there first.
    std::string dataDir;
};

// The real program: the game in windows, with sound, until its main window
// closes. Returns the exit status: 0, or 1 when there is no display or no window
// could be made (said on standard error).
int runWindowed(const TWindowedOptions& options);

}  // namespace kiri
