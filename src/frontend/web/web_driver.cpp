#include "frontend/web/web_driver.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "frontend/web/web_audio.h"
#include "platform/application.h"
#include "platform/form.h"

namespace kiri {

namespace {

// Layers of the page: the main window at the bottom, the boxes over it. While the
// application asks a question (its boxes are drawn into the main window) the main
// window comes to the top: the question is the one thing the player can answer.
constexpr int kMainLayer = 1;
constexpr int kBoxLayer = 10;
constexpr int kQuestionLayer = 900;

// The driver of the page, for the calls that come from the page's JavaScript.
// There is one game per page.
TWebDriver* pageDriver = nullptr;

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* e, void* driver) {
    return static_cast<TWebDriver*>(driver)->mouse(eventType, *e);
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* driver) {
    return static_cast<TWebDriver*>(driver)->wheel(*e);
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* e, void* driver) {
    return static_cast<TWebDriver*>(driver)->key(eventType, *e);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* driver) {
    static_cast<TWebDriver*>(driver)->stageChanged();
    return false;
}

EM_BOOL onFullScreenChange(int, const EmscriptenFullscreenChangeEvent*, void* driver) {
    static_cast<TWebDriver*>(driver)->stageChanged();
    return false;
}

}  // namespace

TWebDriver::TWebDriver(TApplication& app, TWebDisplay& display)
    : app_(app),
      display_(display),
      compositor_(app),
      input_(
          app, [this](double x, double y) { return canvasAt(x, y); },
          [this](const TForm* form) { return canvasOf(form); },
          [this](TInputEvent event) { deliver(std::move(event)); }) {}

TWebDriver::~TWebDriver() {
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    if (pageDriver == this) pageDriver = nullptr;
}

TPostFn TWebDriver::poster() {
    return [this](std::function<void()> work) {
        queue_.post(std::move(work));
        schedule();
    };
}

void TWebDriver::start() {
    pageDriver = this;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // The mouse is taken on the whole window, so that a button held over a
    // window of the game is followed beyond it.
    emscripten_set_mousedown_callback(window, this, true, onMouse);
    emscripten_set_mouseup_callback(window, this, true, onMouse);
    emscripten_set_mousemove_callback(window, this, true, onMouse);
    // The wheel on the stage, not the window: Chromium makes a window's wheel
    // listeners passive, and then the page would scroll as well.
    emscripten_set_wheel_callback("#kiri-stage", this, true, onWheel);
    emscripten_set_keydown_callback(window, this, true, onKey);
    emscripten_set_keyup_callback(window, this, true, onKey);
    emscripten_set_resize_callback(window, this, false, onResize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false,
                                             onFullScreenChange);
    round();
}

void TWebDriver::holdInput(bool hold) {
    holding_ = hold;
    if (hold) return;
    while (!held_.empty() && !holding_) {
        TInputEvent event = std::move(held_.front());
        held_.pop_front();
        app_.deliver(std::move(event));
    }
    round();
}

void TWebDriver::deliver(TInputEvent event) {
    if (!holding_) {
        app_.deliver(std::move(event));
        return;
    }
    // Of the moves in a row only the last counts.
    if (event.kind == TInputKind::MouseMove && !held_.empty() &&
        held_.back().kind == TInputKind::MouseMove && held_.back().form == event.form) {
        held_.back() = std::move(event);
        return;
    }
    held_.push_back(std::move(event));
}

bool TWebDriver::mouse(int eventType, const EmscriptenMouseEvent& e) {
    const bool mine = input_.mouse(eventType, e);
    if (mine) round();
    return mine;
}

bool TWebDriver::wheel(const EmscriptenWheelEvent& e) {
    const bool mine = input_.wheel(e);
    if (mine) round();
    return mine;
}

bool TWebDriver::key(int eventType, const EmscriptenKeyboardEvent& e) {
    const bool mine = input_.key(eventType, e);
    if (mine) round();
    return mine;
}

void TWebDriver::text(const std::string& utf8) {
    input_.text(utf8);
    round();
}

void TWebDriver::compose(const std::string& utf8) {
    input_.compose(utf8);
    round();
}

void TWebDriver::closeWindow(int canvasId) {
    for (const auto& [form, slot] : canvases_)
        if (slot.canvas->id() == canvasId) queue_.close(&slot.canvas->form());
    round();
}

void TWebDriver::stageChanged() {
    // Left by the browser itself (Esc), or refused: the game goes back to its
    // window as its menu would have it.
    if (fullScreen_ && kiri_full_screen_now() == 0) {
        fullScreen_ = false;
        if (display_.onLeftByBrowser) app_.runHandler(TStepSource::Event, display_.onLeftByBrowser);
    }
    round();
}

void TWebDriver::round() {
    const TMicros now = app_.clock().now();
    if (const auto due = app_.nextDeadline(); due && *due <= now) app_.advance();
    queue_.run(app_);
    cursor_.advance(now);
    sync();
    schedule();
}

void TWebDriver::schedule() {
    const TMicros now = app_.clock().now();
    std::optional<TMicros> wake = app_.nextDeadline();
    if (const auto frame = cursor_.nextDeadline(); frame && (!wake || *frame < *wake)) wake = frame;
    if (queue_.ready(app_)) wake = now;
    if (app_.terminated()) wake.reset();
    if (wake == timerAt_ && timer_ != 0) return;
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    timer_ = 0;
    timerAt_ = wake;
    if (!wake) return;
    const double ms = std::max<double>(static_cast<double>(*wake - now) / 1000.0, 0.0);
    timer_ = emscripten_set_timeout(&TWebDriver::onTimer, ms, this);
}

void TWebDriver::onTimer(void* self) {
    auto* driver = static_cast<TWebDriver*>(self);
    driver->timer_ = 0;
    driver->timerAt_.reset();
    driver->round();
}

TWebCanvas* TWebDriver::canvasOf(const TForm* form) const {
    const auto it = canvases_.find(form);
    return it == canvases_.end() || !it->second.canvas->shown() ? nullptr : it->second.canvas.get();
}

TWebCanvas* TWebDriver::canvasAt(double x, double y) const {
    TWebCanvas* best = nullptr;
    for (const auto& [form, slot] : canvases_) {
        TWebCanvas* canvas = slot.canvas.get();
        if (!canvas->shown() || !canvas->contains(x, y)) continue;
        if (best == nullptr || canvas->placement().layer > best->placement().layer) best = canvas;
    }
    return best;
}

void TWebDriver::layOut() {
    const TStage stage = readStage();
    pixelRatio_ = stage.pixelRatio;
    const TForm* main = app_.mainForm();
    const bool full =
        main != nullptr && main->visible() && main->windowState() == TWindowState::Maximized;
    const double stageW = stage.width * stage.pixelRatio;
    const double stageH = stage.height * stage.pixelRatio;
    if (main != nullptr) {
        scale_ = full ? stageScale(stage, main->frameWidth(), std::max(main->clientHeight(), 1))
                      : stageScale(stage, main->frameWidth(), main->frameHeight());
    }
    app_.screen.width = static_cast<int>(stageW / scale_);
    app_.screen.height = static_cast<int>(stageH / scale_);

    int order = 0;
    for (TForm* form : app_.forms()) {
        ++order;
        const auto it = canvases_.find(form);
        if (it == canvases_.end()) continue;
        TPlacement p;
        p.frameWidth = form->frameWidth();
        p.frameHeight = form->frameHeight();
        const double w = p.frameWidth * scale_;
        const double h = p.frameHeight * scale_;
        double x = std::round((stageW - w) / 2);
        double y = std::round((stageH - h) / 2);
        if (form == main && full) {
            // Full screen: the client area fills the screen keeping its shape; a
            // menu bar hangs above it, as on the desktop.
            const double client = form->clientHeight() * scale_;
            y = std::max(std::round((stageH - client) / 2) - (h - client), 0.0);
        } else if (form != main && form->position() != TPosition::ScreenCenter) {
            x = std::clamp(form->left() * scale_, 0.0, std::max(stageW - w, 0.0));
            y = std::clamp(form->top() * scale_, 0.0, std::max(stageH - h, 0.0));
        }
        p.left = x / stage.pixelRatio;
        p.top = y / stage.pixelRatio;
        p.width = w / stage.pixelRatio;
        p.height = h / stage.pixelRatio;
        p.framed = form != main && form->borderStyle() != TBorderStyle::None;
        p.layer = form != main                ? kBoxLayer + order
                  : app_.openBox() != nullptr ? kQuestionLayer
                                              : kMainLayer;
        it->second.canvas->place(p);
    }
}

void TWebDriver::sync() {
    // Canvases of forms that are gone, or hidden, go first: a new form may take the
    // address of an old one.
    for (auto it = canvases_.begin(); it != canvases_.end();) {
        if (!app_.hasForm(it->first) || !it->first->visible()) {
            it = canvases_.erase(it);
        } else {
            ++it;
        }
    }
    for (TForm* form : app_.forms()) {
        if (!form->visible() || canvases_.count(form) != 0) continue;
        canvases_.emplace(form, TSlot{std::make_unique<TWebCanvas>(*form, nextCanvasId_++), {}});
    }
    layOut();
    bool drewMain = false;
    for (auto& [form, slot] : canvases_) {
        const bool changed = compositor_.composeWindow(*form, slot.frame);
        if (changed || !slot.canvas->shown()) {
            slot.canvas->present(slot.frame,
                                 changed ? compositor_.drawn()
                                         : TRect{0, 0, slot.frame.width(), slot.frame.height()});
            if (form == app_.mainForm()) drewMain = true;
        }
    }
    // The pointer's pixels are as big as the game's, in whole CSS pixels.
    const int pointerScale = std::max(static_cast<int>(std::lround(scale_ / pixelRatio_)), 1);
    cursor_.show(app_.screen.imageFor(app_.currentCursor()), pointerScale, app_.clock().now());
    input_.followFocus();

    const TForm* main = app_.mainForm();
    const bool full =
        main != nullptr && main->visible() && main->windowState() == TWindowState::Maximized;
    if (full != fullScreen_) {
        fullScreen_ = full;
        kiri_full_screen(full ? 1 : 0);
    }
    if (drewMain && !firstFrameShown_) {
        firstFrameShown_ = true;
        kiri_first_frame();
    }
}

int runWeb(const TWebOptions& options) {
    // Everything lives as long as the page: main() returns, the page goes on.
    struct TPage {
        TSystemClock clock;
        TApplication app{clock};
        TWebDisplay display;
        TWebDriver driver{app, display};
        // The page's sound (web/audio.js); song ends come back through the loop.
        TWebMusicBackend music{driver.poster()};
        TWebSoundPlayer sounds;
        std::shared_ptr<void> game;
    };
    auto* page = new TPage;
    try {
        page->game = options.startGame(
            {page->app, page->music, page->sounds, page->display, options.dataDir});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kirimiya: %s\n", e.what());
        return 1;
    }
    page->driver.holdInput(true);
    page->driver.start();
    return 0;
}

}  // namespace kiri

// The page's JavaScript (web/driver.js, web/page.js) reports here.
extern "C" {

EMSCRIPTEN_KEEPALIVE void kiri_web_text(const char* utf8) {
    if (kiri::pageDriver != nullptr && utf8 != nullptr) kiri::pageDriver->text(utf8);
}

EMSCRIPTEN_KEEPALIVE void kiri_web_compose(const char* utf8) {
    if (kiri::pageDriver != nullptr && utf8 != nullptr) kiri::pageDriver->compose(utf8);
}

EMSCRIPTEN_KEEPALIVE void kiri_web_close(int canvasId) {
    if (kiri::pageDriver != nullptr) kiri::pageDriver->closeWindow(canvasId);
}

EMSCRIPTEN_KEEPALIVE void kiri_web_stage_changed() {
    if (kiri::pageDriver != nullptr) kiri::pageDriver->stageChanged();
}

// All of the game's files are in: input held back so far reaches the game.
EMSCRIPTEN_KEEPALIVE void kiri_web_files_complete() {
    if (kiri::pageDriver != nullptr) kiri::pageDriver->holdInput(false);
}
}
