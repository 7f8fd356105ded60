#include "frontend/sdl/sdl_driver.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "frontend/sdl/fluid_music.h"
#include "frontend/sdl/sdl_audio.h"
#include "frontend/sdl/sdl_display.h"
#include "platform/application.h"
#include "platform/font.h"
#include "platform/form.h"

namespace kiri {

namespace {

// The game's main window: the client area and a menu bar.
constexpr int kMainFrameWidth = 640;
constexpr int kMainFrameHeight = 480 + kMenuBarHeight;

}  // namespace

TSdlVideo::TSdlVideo() {
    // A plain window surface: without this SDL would draw through OpenGL, which
    // on a machine without a GPU costs a busy thread and tens of megabytes.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A game in a window leaves the screen saver and the compositor alone.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The forms decide what closing a window means.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Input methods may compose more than SDL's short event text holds.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
}

TSdlVideo::~TSdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TSdlDriver::TSdlDriver(TApplication& app, TSdlDisplay& display, int scale)
    : app_(app),
      display_(display),
      desktopScale_(std::max(scale, 1)),
      scale_(desktopScale_),
      compositor_(app),
      input_(
          app, [this](Uint32 id) { return windowById(id); },
          [this](const TForm* form) { return windowOf(form); }),
      cursor_(scale_) {
    setScreenSize();
}

void TSdlDriver::setScreenSize() {
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &bounds);
    app_.screen.width = bounds.w / scale_;
    app_.screen.height = bounds.h / scale_;
}

void TSdlDriver::followScale() {
    if (app_.screen.windowScale == asked_) return;
    asked_ = app_.screen.windowScale;
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The game's window at the scale asked for, or at the desktop's, which the
    // driver was given fitted.
    const int scale =
        asked_ > 0 ? fittingScale(asked_, kMainFrameWidth, kMainFrameHeight, usable.w, usable.h)
                   : desktopScale_;
    if (scale == scale_) return;
    scale_ = scale;
    setScreenSize();
    cursor_.setScale(scale_);
    for (const auto& [form, slot] : windows_)
        slot.window->setScale(
            fittingScale(scale_, form->frameWidth(), form->frameHeight(), usable.w, usable.h));
}

TSdlDriver::~TSdlDriver() = default;

TSdlWindow* TSdlDriver::windowOf(const TForm* form) const {
    const auto it = windows_.find(form);
    return it == windows_.end() ? nullptr : it->second.window.get();
}

TSdlWindow* TSdlDriver::windowById(Uint32 id) const {
    for (const auto& [form, slot] : windows_)
        if (slot.window->id() == id) return slot.window.get();
    return nullptr;
}

void TSdlDriver::run() {
    sync();
    while (!app_.terminated()) step();
}

void TSdlDriver::step(std::optional<int> limitMs) {
    TMicros now = app_.clock().now();
    std::optional<TMicros> wake = app_.nextDeadline();
    if (const auto frame = cursor_.nextDeadline(); frame && (!wake || *frame < *wake)) wake = frame;
    if (queue_.ready(app_)) wake = now;
    int timeout = -1;  // wait for input alone
    if (wake) timeout = static_cast<int>(std::max<TMicros>((*wake - now + 999) / 1000, 0));
    if (limitMs) timeout = timeout < 0 ? *limitMs : std::min(timeout, *limitMs);

    SDL_Event event;
    const bool got = timeout < 0    ? SDL_WaitEvent(&event) == 1
                     : timeout == 0 ? SDL_PollEvent(&event) == 1
                                    : SDL_WaitEventTimeout(&event, timeout) == 1;
    if (got) {
        handle(event);
        while (SDL_PollEvent(&event) == 1) handle(event);
    }
    now = app_.clock().now();
    if (const auto due = app_.nextDeadline(); due && *due <= now) app_.advance();
    queue_.run(app_);
    cursor_.advance(now);
    sync();
}

void TSdlDriver::handle(const SDL_Event& event) {
    if (std::function<void()> work = poster_.take(event)) {
        queue_.post(std::move(work));
        return;
    }
    if (input_.handle(event)) return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_QUIT:
            // Asked to end from outside (a signal, the session ending): the main
            // window closes as if its close button were pressed, and that is the end.
            if (TForm* main = app_.mainForm()) main->close();
            app_.terminate();
            break;
        default:
            break;
    }
}

void TSdlDriver::windowEvent(const SDL_WindowEvent& event) {
    TSdlWindow* window = windowById(event.windowID);
    if (window == nullptr) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            queue_.close(&window->form());
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (window->shown()) window->repaint();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The player chose the window: it is the active one now.
            raised_ = &window->form();
            if (app_.activeForm() != &window->form()) window->form().setFocus();
            break;
        default:
            break;
    }
}

void TSdlDriver::sync() {
    followScale();
    // Windows of forms that are gone, or hidden, go first: a new form may take the
    // address of an old one.
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (!app_.hasForm(it->first) || !it->first->visible()) {
            if (raised_ == it->first) raised_ = nullptr;
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
    bool drew = false;
    for (TForm* form : app_.forms()) {
        if (!form->visible()) continue;
        auto it = windows_.find(form);
        if (it == windows_.end()) {
            SDL_Rect usable{0, 0, 1024, 768};
            SDL_GetDisplayUsableBounds(0, &usable);
            const int scale =
                fittingScale(scale_, form->frameWidth(), form->frameHeight(), usable.w, usable.h);
            it = windows_
                     .emplace(form, TSlot{std::make_unique<TSdlWindow>(*form, display_, scale),
                                          TBitmap()})
                     .first;
        }
        TSlot& slot = it->second;
        const bool changed = compositor_.composeWindow(*form, slot.frame);
        slot.window->applySettings(form->frameWidth(), form->frameHeight());
        if (changed || !slot.window->shown()) {
            slot.window->present(slot.frame,
                                 changed ? compositor_.drawn()
                                         : TRect{0, 0, slot.frame.width(), slot.frame.height()});
            drew = true;
        }
    }
    // The window the game activates comes to the front, once.
    const TForm* active = app_.activeForm();
    if (active != raised_ && active != nullptr) {
        if (TSdlWindow* window = windowOf(active); window != nullptr && window->shown()) {
            SDL_RaiseWindow(window->handle());
            raised_ = active;
        }
    }
    cursor_.setPointerInside(SDL_GetMouseFocus() != nullptr);
    cursor_.show(app_.screen.imageFor(app_.currentCursor()), app_.clock().now());
    input_.followFocus();
    if (drew && !firstFrameShown_) {
        firstFrameShown_ = true;
        if (onFirstFrame) onFirstFrame();
    }
}

int runWindowed(const TWindowedOptions& options) {
    // The program's few threads share one malloc arena: an arena for each would
    // hold on to megabytes it no longer uses, and none of them allocates often
    // enough for the shared lock to matter.
    mallopt(M_ARENA_MAX, 1);
    // Fonts take a while to set up (fontconfig reads its whole configuration): they
    // get ready while SDL opens the display and the sound device.
    std::jthread fonts([] { textExtent(TFont{}, "霧宮館の謎"); });
    std::unique_ptr<TSdlVideo> video;
    try {
        video = std::make_unique<TSdlVideo>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirimiya: no display to open a window on (%s)\n", e.what());
        return 1;
    }
    TSystemClock clock;
    TApplication app(clock);
    TSdlDisplay display;
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale =
        fittingScale(desktopScale(), kMainFrameWidth, kMainFrameHeight, usable.w, usable.h);
    TSdlDriver driver(app, display, scale);
    // How long the start took, for the cost measurements: the wall-clock moment the
    // first frame reached the screen, and the processor time spent until then (on a
    // busy machine the first says more about the machine).
    if (const char* trace = std::getenv("KIRIMIYA_TRACE_START"); trace && *trace == '1') {
        driver.onFirstFrame = [] {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
            std::fprintf(stderr,
                         "kirimiya: first frame at %lld.%09ld after %ld ms of processor time\n",
                         static_cast<long long>(now.tv_sec), now.tv_nsec, cpuMs);
        };
    }
    std::vector<std::string> soundfonts = defaultSoundfonts();
    soundfonts.insert(soundfonts.begin(),
                      (std::filesystem::path(options.dataDir) / kMusicSoundfont).string());
    TSdlAudio audio(std::move(soundfonts));
    TGameThreadMusic music(audio.music(), driver.poster());
    fonts.join();
    try {
        const std::shared_ptr<void> game =
            options.startGame({app, music, audio.sounds(), display, display});
        driver.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirimiya: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace kiri
