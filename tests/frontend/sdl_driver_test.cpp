// The driver on SDL's dummy display: SDL's events, pushed as the window system
// would send them, reach the forms as the toolkit's input; posted work runs on the
// game's thread; closing a window closes its form.
#include "frontend/sdl/sdl_driver.h"

#include <gtest/gtest.h>

#include <thread>

#include "frontend/sdl/sdl_display.h"
#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "test_support.h"

namespace kiri {
namespace {

// Not 1, so that window pixels and the form's own pixels differ and a missing conversion shows up
// in the results.
constexpr int kScale = 2;

// Each test starts with a main form already on the screen, holding an image, an edit box and a
// menu bar. Tests push events into SDL's queue and then call driver.step, which delivers them;
// until that call the form sees nothing.
class SdlDriverTest : public ::testing::Test {
protected:
    SdlDriverTest() {
        form.setClientSize(200, 100);
        image.setBounds(10, 20, 50, 30);
        edit.setBounds(100, 20, 80, 20);
        menu.add("File1", "ﾌｧｲﾙ(&F)").add("Exit1", "終了(&X)");
        form.setMenu(&menu);
        form.show();
        // One pass of the driver, so that the form's window is open before a test asks for its id.
        driver.step(0);
    }

    // Only valid while the form has a window: windowOf gives null for a form that is hidden or
    // closed.
    Uint32 windowId() { return driver.windowOf(&form)->id(); }
    // SDL answers 1 when it has queued the event. It keeps a copy, so a temporary will do.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // A mouse event at a point of the client area, as the window reports it.
    SDL_Event mouse(Uint32 type, int clientX, int clientY, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        const int x = clientX * kScale;
        // The window's own origin is the top of the menu bar, so the bar's height is added before
        // scaling. Client point (15, 27) becomes x = 30 and y = (27 + kMenuBarHeight) * 2.
        const int y = (clientY + kMenuBarHeight) * kScale;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId();
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId();
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event text(Uint32 type, const char* utf8) {
        SDL_Event e{};
        e.type = type;
        // Committed text and text still being composed come in different members of the event
        // union, each with its own fixed array that the text is copied into.
        if (type == SDL_TEXTINPUT) {
            e.text.windowID = windowId();
            SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        } else {
            e.edit.windowID = windowId();
            SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
        }
        return e;
    }

    // Members are destroyed in reverse order, so the driver goes first, then the forms and the
    // application, and SDL's video last.
    TSdlVideo video;
    TVirtualClock clock;
    TApplication app{clock};
    TSdlDisplay display;
    TForm form{app, "form"};
    TImage image{form, "image"};
    TEdit edit{form, "edit"};
    TMainMenu menu;
    TSdlDriver driver{app, display, kScale};
};

TEST_F(SdlDriverTest, MouseEventsReachTheControlUnderThePointerInItsOwnPixels) {
    std::vector<std::string> seen;
    image.onMouseDown = [&](TComponent&, TMouseButton button, TShiftState, int x, int y) {
        seen.push_back("down " + std::to_string(static_cast<int>(button)) + " " +
                       std::to_string(x) + "," + std::to_string(y));
    };
    image.onMouseMove = [&](TComponent&, TShiftState, int x, int y) {
        seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    image.onClick = [&](TComponent&) { seen.push_back("click"); };
    image.onDblClick = [&](TComponent&) { seen.push_back("dblclick"); };

    // The image's corner is at (10, 20), so client point (15, 27) is (5, 7) to its handlers, and
    // (150, 90) further down is (140, 70).
    push(mouse(SDL_MOUSEMOTION, 15, 27));
    push(mouse(SDL_MOUSEBUTTONDOWN, 15, 27));
    // Held, the mouse stays with the image even outside it.
    push(mouse(SDL_MOUSEMOTION, 150, 90));
    push(mouse(SDL_MOUSEBUTTONUP, 15, 27));
    // The second press reports the double click ahead of its own button-down, and its release
    // brings no second click. The right button then gives a button-down alone.
    push(mouse(SDL_MOUSEBUTTONDOWN, 15, 27));
    push(mouse(SDL_MOUSEBUTTONUP, 15, 27));
    push(mouse(SDL_MOUSEBUTTONDOWN, 16, 27, SDL_BUTTON_RIGHT));
    driver.step(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"move 5,7", "down 0 5,7", "move 140,70", "click",
                                              "dblclick", "down 0 5,7", "down 1 6,7"}));
}

TEST_F(SdlDriverTest, TheWheelReachesTheControlUnderThePointerInWholeNotches) {
    std::vector<std::string> seen;
    image.onMouseWheel = [&](TComponent&, int notches, TShiftState, int x, int y) {
        seen.push_back(std::to_string(notches) + " at " + std::to_string(x) + "," +
                       std::to_string(y));
    };
    const auto wheel = [this](float preciseY, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId();
        e.wheel.preciseY = preciseY;
        // The whole-number field loses fractions: a half notch is 0 here, so only preciseY can
        // carry a touchpad's small steps.
        e.wheel.y = static_cast<Sint32>(preciseY);
        e.wheel.direction = direction;
        e.wheel.mouseX = 15 * kScale;
        e.wheel.mouseY = (27 + kMenuBarHeight) * kScale;
        return e;
    };
    push(wheel(1, SDL_MOUSEWHEEL_NORMAL));
    push(wheel(2, SDL_MOUSEWHEEL_FLIPPED));    // a flipped wheel turned "up" goes down
    push(wheel(0.5F, SDL_MOUSEWHEEL_NORMAL));  // a touchpad's half notches add up
    push(wheel(0.5F, SDL_MOUSEWHEEL_NORMAL));
    driver.step(0);
    // Four events give three calls: the first half notch is held back, and the second completes it
    // to one.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 at 5,7", "-2 at 5,7", "1 at 5,7"}));
}

TEST_F(SdlDriverTest, TheWindowsFollowTheScaleTheScreenAsksFor) {
    const auto windowSize = [&] {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(driver.windowOf(&form)->handle(), &w, &h);
        return std::pair{w, h};
    };
    // The screen's width is counted in the game's pixels, so it depends on the window scale and is
    // kept here for comparison.
    const int screenWidth = app.screen.width;
    EXPECT_EQ(windowSize(), std::pair(200 * kScale, (100 + kMenuBarHeight) * kScale));
    app.screen.windowScale = 1;
    driver.step(0);
    EXPECT_EQ(windowSize(), std::pair(200, 100 + kMenuBarHeight));
    // At half the scale, twice as many of the game's pixels fit across the same screen.
    EXPECT_EQ(app.screen.width, screenWidth * kScale);
    // Larger than the screen holds: the largest that fits.
    app.screen.windowScale = 4;
    driver.step(0);
    EXPECT_LT(windowSize().first, 640 * 4);
    // Zero hands the choice back to the scale the driver was built with, and both sizes return to
    // their first values.
    app.screen.windowScale = 0;  // the desktop's own again
    driver.step(0);
    EXPECT_EQ(windowSize(), std::pair(200 * kScale, (100 + kMenuBarHeight) * kScale));
    EXPECT_EQ(app.screen.width, screenWidth);
}

TEST_F(SdlDriverTest, KeysAndTypedTextGoToTheFocusedEditWithTheComposition) {
    std::vector<TKey> keys;
    edit.onKeyDown = [&](TComponent&, TKey& k, TShiftState) { keys.push_back(k); };
    EXPECT_FALSE(SDL_IsTextInputActive());
    edit.setFocus();
    driver.step(0);
    // Text input runs only while an edit box has the focus.
    EXPECT_TRUE(SDL_IsTextInputActive());

    // Text being composed is kept apart from the box's text, which stays empty until the input
    // method commits it.
    push(text(SDL_TEXTEDITING, "ななひゃく"));
    driver.step(0);
    EXPECT_EQ(edit.composition(), "ななひゃく");
    EXPECT_EQ(edit.text(), "");

    // Committed text goes into the box and ends the composition, though the event itself says
    // nothing about the latter.
    push(text(SDL_TEXTINPUT, "７１８Ｋ"));
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    push(key(SDL_KEYDOWN, SDLK_a));
    push(key(SDL_KEYDOWN, SDLK_KP_7));
    push(key(SDL_KEYDOWN, SDLK_F3));
    push(key(SDL_KEYDOWN, SDLK_CAPSLOCK));  // not a key the game knows
    driver.step(0);
    EXPECT_EQ(edit.text(), "７１８Ｋ");
    EXPECT_EQ(edit.composition(), "");
    // Five keys are pressed and four arrive. Letters come as capitals, the keypad's 7 as the plain
    // digit, and F3 as the second key after F1.
    EXPECT_EQ(keys, (std::vector<TKey>{vkReturn, 'A', '7', vkF1 + 2}));

    // A composition left open when the box is hidden must be dropped along with the focus, or its
    // text would still be there when the box is next shown.
    edit.setComposition("か");
    edit.hide();
    driver.step(0);
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(edit.composition(), "");
}

TEST_F(SdlDriverTest, AltAndAMnemonicOpenTheMenu) {
    // The mnemonic is the letter after the ampersand in the caption of File1, here F.
    push(key(SDL_KEYDOWN, SDLK_f, KMOD_LALT));
    driver.step(0);
    ASSERT_TRUE(app.menuTracker().active());
    EXPECT_EQ(app.menuTracker().path().front()->name(), "File1");
}

TEST_F(SdlDriverTest, TheCloseButtonClosesTheFormButWaitsForAPause) {
    int asked = 0;
    form.onClose = [&](TForm&, TCloseAction&) { ++asked; };
    // The clock is virtual and stands still until it is advanced, so the pause surely lasts
    // through the next step.
    app.pause(100);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = windowId();
    push(close);
    driver.step(0);
    EXPECT_EQ(asked, 0);
    // With the pause over, the next step delivers the close that was waiting. The event is not
    // pushed again.
    clock.advanceBy(millis(100));
    driver.step(0);
    EXPECT_EQ(asked, 1);
    // It was the main window: the game is over, and its window gone.
    EXPECT_TRUE(app.terminated());
    EXPECT_EQ(driver.windowOf(&form), nullptr);
}

TEST_F(SdlDriverTest, ADialogIsAWindowOfItsOwnThatItsCloseButtonHides) {
    TForm dialog{app, "dialog"};
    dialog.setCaption("SAVE&LOAD");
    dialog.setClientSize(421, 122);
    dialog.setBorderStyle(TBorderStyle::Dialog);
    dialog.setBorderIcons(biSystemMenu);
    dialog.setFormStyle(TFormStyle::StayOnTop);
    dialog.setPosition(TPosition::ScreenCenter);
    int asked = 0;
    dialog.onClose = [&](TForm&, TCloseAction&) { ++asked; };
    // Creating a form opens no window; only showing it does, at the next step.
    driver.step(0);
    EXPECT_EQ(driver.windowOf(&dialog), nullptr);

    dialog.show();
    driver.step(0);
    TSdlWindow* window = driver.windowOf(&dialog);
    ASSERT_NE(window, nullptr);
    // The dialog must not share the main form's window, or its close button would close the wrong
    // form.
    ASSERT_NE(window, driver.windowOf(&form));
    SDL_Window* sdl = SDL_GetWindowFromID(window->id());
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "SAVE&LOAD");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, 421 * kScale);
    // Exactly the client height times the scale, 244: this form has no menu, so nothing is added
    // for a bar.
    EXPECT_EQ(height, 122 * kScale);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_ALWAYS_ON_TOP, 0u);

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // The window id alone decides which form is asked to close.
    close.window.windowID = window->id();
    push(close);
    driver.step(0);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(driver.windowOf(&dialog), nullptr);
    // Only the main window's close ends the game.
    EXPECT_FALSE(app.terminated());
}

TEST_F(SdlDriverTest, WorkPostedFromAnotherThreadRunsOnTheGameThreadBetweenPauses) {
    std::thread::id ranOn;
    // The thread is joined before the first step, so its work is already queued and cannot arrive
    // late. What the checks see depends only on the pause.
    std::thread([post = driver.poster(), &ranOn] {
        post([&ranOn] { ranOn = std::this_thread::get_id(); });
    }).join();
    app.pause(50);
    driver.step(0);
    // A default id belongs to no thread, which shows that the work has not run yet.
    EXPECT_EQ(ranOn, std::thread::id());
    clock.advanceBy(millis(50));
    driver.step(0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // A failure in posted work is shown like any handler's.
    driver.poster()([] { throw EPlatformError("だめです"); });
    driver.step(0);
    ASSERT_NE(app.openBox(), nullptr);
    EXPECT_EQ(app.openBox()->text, "だめです");
}

TEST_F(SdlDriverTest, AnAnimatedPointerStepsOnlyWhileItShows) {
    auto arrow = std::make_shared<TCursorImage>();
    // Two frames of 100 and 50 ms, so a full cycle takes 150 ms.
    for (const int ms : {100, 50}) {
        TCursorFrame frame;
        frame.image.setSize(2, 2);
        // One opaque alpha value for each of the 2 by 2 pixels.
        frame.alpha.assign(4, 255);
        frame.durationMs = ms;
        arrow->frames.push_back(std::move(frame));
    }
    TSdlCursor cursor(1);
    cursor.show(arrow, 0);
    EXPECT_EQ(cursor.frameIndex(), 0u);
    EXPECT_EQ(cursor.nextDeadline(), millis(100));
    // A frame ends exactly at its deadline: at 100 ms the second one already shows, and it lasts
    // until 150.
    cursor.advance(millis(100));
    EXPECT_EQ(cursor.frameIndex(), 1u);
    EXPECT_EQ(cursor.nextDeadline(), millis(150));
    // Showing the same picture again leaves its animation alone.
    cursor.show(arrow, millis(120));
    // Had the animation started over at 120 ms, the deadline would be 220.
    EXPECT_EQ(cursor.nextDeadline(), millis(150));

    // Out of the windows: no wake-ups; back in, it is where time says.
    cursor.setPointerInside(false);
    EXPECT_EQ(cursor.nextDeadline(), std::nullopt);
    cursor.advance(millis(10'000));  // 66 cycles and 100 ms: the second frame
    cursor.setPointerInside(true);
    EXPECT_EQ(cursor.frameIndex(), 1u);
    // The 67th cycle ends at 67 * 150 = 10050 ms, so the animation kept its original beat while
    // the pointer was away.
    EXPECT_EQ(cursor.nextDeadline(), millis(10'050));

    // A still picture and a hidden pointer need no wake-ups either.
    cursor.show(standardCursorImage(crArrow), millis(10'000));
    EXPECT_EQ(cursor.nextDeadline(), std::nullopt);
    // The animated picture comes back first; otherwise the missing deadline could be left over
    // from the still one and would prove nothing about the hidden pointer.
    cursor.show(arrow, millis(10'000));
    cursor.show(nullptr, millis(10'000));
    EXPECT_EQ(cursor.nextDeadline(), std::nullopt);
}

TEST_F(SdlDriverTest, EndsOfSongsReachTheGameThreadAndNoneForAReplacedHandler) {
    TFakeMusicBackend backend;
    // Stands between the backend and the handler: reports come in on whatever thread the backend
    // uses and are passed on through the driver's queue.
    TGameThreadMusic music(backend, driver.poster());
    std::vector<std::uint64_t> ended;
    music.setEndHandler([&](std::uint64_t run) { ended.push_back(run); });
    // The fake reports at once, as the sound device's thread would: the report
    // waits for the game's thread.
    test::TTempDir dir;
    // The smallest song that will do: a header and one track of four bytes, holding nothing but
    // its end mark.
    const std::string file =
        dir.write("a.mid", {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                            96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0});
    music.open(file);
    // The number of this run of the song. The end report carries it, so the handler can tell which
    // run ended.
    const auto run = music.play();
    ASSERT_TRUE(run.has_value());
    ASSERT_TRUE(backend.endSong());
    // The backend has reported, but the handler runs only from the driver's step.
    EXPECT_TRUE(ended.empty());
    driver.step(0);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{*run}));

    // A report on its way when the handler changes is dropped.
    ASSERT_TRUE(music.play().has_value());
    ASSERT_TRUE(backend.endSong());
    // Replaced while the report is still queued. The old handler would add a second entry to the
    // list, so the unchanged list below shows that it was not called.
    music.setEndHandler([](std::uint64_t) {});
    driver.step(0);
    EXPECT_EQ(ended, (std::vector<std::uint64_t>{*run}));
}

}  // namespace
}  // namespace kiri
