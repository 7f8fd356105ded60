// Full-screen mode through the game's menus, over a recorded desktop: the mode
// chosen, the window's place on the way back, the taskbar and icon calls in their
// order, and the menu bar that shows only in the top strip.
#include "display/full_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

// The game over a desktop of the test's own.
struct TDesktopGame : TGameHarness {
    TRecordingDesktop desktop;

    // The game is made in the body because it takes references to `desktop`, which must exist
    // first; the one recorder stands in for both desktop services.
    explicit TDesktopGame(std::vector<TDisplayMode> modes, std::size_t current = 0)
        : desktop(std::move(modes), current) {
        game = std::make_unique<TGame>(app, story.scenario, music, sounds, data.dir(),
                                       TStoredPictures{}, TDesktopServices{desktop, desktop});
        // Drops what was recorded while the game was built, so a test sees only the calls its own
        // actions cause.
        desktop.calls.clear();
    }
    // A failed ASSERT leaves only this helper: the test itself runs on after it.
    void choose(TMenuItem& item) { ASSERT_TRUE(app.chooseMenuItem(item)) << item.name(); }
    // Aims at the control's centre. The event's y also counts the menu bar, which the control's
    // bounds leave out, so its height is added.
    void moveOver(TControl& control) {
        const TRect r = control.boundsRect();
        TInputEvent e = mouseEvent(TInputKind::MouseMove, w(), (r.left + r.right) / 2,
                                   (r.top + r.bottom) / 2 + w().menuBarHeight());
        e.time = clock.now();
        app.deliver(e);
    }
};

TEST(FullScreen, ChoosesTheLastMatchingModeAndPlacesTheWindowBack) {
    TRecordingDesktop desktop({{640, 480, 16}, {1024, 768, 16}, {640, 480, 32}, {640, 480, 16}});
    // Entries 0 and 3 are equal, so the result cannot tell which was taken; only the query for
    // entry 4, one past the list, shows that the scan went on after the first match.
    EXPECT_EQ(lastMatchingMode(desktop, {640, 480, 16}), (TDisplayMode{640, 480, 16}));
    // The whole list is read: the last match wins.
    EXPECT_EQ(desktop.calls.back(), "enumMode 4");
    EXPECT_EQ(lastMatchingMode(desktop, {800, 600, 16}), std::nullopt);

    // Each place is half the space left around 640x480, less 4 across and 23 down: for 1024x768,
    // 384 / 2 - 4 = 188 and 288 / 2 - 23 = 121. At 641x481 the halves round down to 0, so the
    // place goes negative.
    const struct {
        int width, height;
        TPoint place;
    } cases[] = {{1024, 768, {188, 121}},
                 {800, 600, {76, 37}},
                 {1280, 1024, {316, 249}},
                 {641, 481, {-4, -23}}};
    for (const auto& c : cases)
        EXPECT_EQ(windowPlaceBeforeCentring(c.width, c.height), c.place) << c.width;
}

TEST(FullScreen, MakesItsCallsInOrder) {
    // The desktop starts at entry 1, 16 bits deep, so entry 2 must be picked and not entry 0,
    // which has the right size but 32 bits.
    TDesktopGame g({{640, 480, 32}, {1024, 768, 16}, {640, 480, 16}, {800, 600, 16}}, 1);
    g.desktop.icons = {{10, 20}, {30, 40}};
    g.choose(g.w().B1);
    // Icon places and the current mode have to be read before changeMode: afterwards the icons may
    // have moved and the old mode is no longer the current one.
    const std::vector<std::string> enter = {
        "desktopIconCount",
        "desktopIconPosition 0",
        "desktopIconPosition 1",
        "currentMode",
        "enumMode 0",
        "enumMode 1",
        "enumMode 2",
        "enumMode 3",
        "enumMode 4",
        "changeMode 640x480x16",
        "setTaskbarVisible 0",
    };
    EXPECT_EQ(g.desktop.calls, enter);
    EXPECT_EQ(g.desktop.current, (TDisplayMode{640, 480, 16}));

    g.desktop.calls.clear();
    g.desktop.icons = {{0, 0}, {0, 0}};  // the shell rearranged them at 640x480
    g.choose(g.w().WindowW1);
    // The saved mode is looked up in the list again. Icons are put back only once it is set, as
    // they belong to the large desktop.
    const std::vector<std::string> leave = {
        "enumMode 0",
        "enumMode 1",
        "enumMode 2",
        "enumMode 3",
        "enumMode 4",
        "changeMode 1024x768x16",
        "desktopIconCount",
        "setDesktopIconPosition 0 10,20",
        "setDesktopIconPosition 1 30,40",
        "setTaskbarVisible 1",
    };
    EXPECT_EQ(g.desktop.calls, leave);
    EXPECT_EQ(g.desktop.current, (TDisplayMode{1024, 768, 16}));
    EXPECT_EQ(g.desktop.icons, (std::vector<TPoint>{{10, 20}, {30, 40}}));
    EXPECT_TRUE(g.desktop.taskbarVisible);
    EXPECT_EQ(g.game->fullScreen.savedWidth, 1024);
    EXPECT_EQ(g.game->fullScreen.savedHeight, 768);
    EXPECT_EQ(g.game->fullScreen.savedBitsPerPixel, 16);
}

// The rows run in order on one game, so each starts from the state the row before left; moving or
// dropping one changes what the later ones test.
TEST(FullScreen, FollowsTheStateTable) {
    TDesktopGame g({{1024, 768, 32}, {640, 480, 32}});
    Tmainscreen& w = g.w();
    enum TAction { Start, EnterB1, PointerTop, PointerScene, PointerTitle, LeaveW1, Close };
    // An action, then everything expected to hold once it is done.
    const struct {
        TAction action;
        int fullScreen;
        bool menuBar;
        bool b1, windowW1;
        TWindowState state;
        TBorderStyle border;
    } rows[] = {
        {Start, 0, true, true, false, TWindowState::Normal, TBorderStyle::Single},
        // In window mode the pointer changes nothing.
        {PointerScene, 0, true, true, false, TWindowState::Normal, TBorderStyle::Single},
        {EnterB1, 1, false, false, true, TWindowState::Maximized, TBorderStyle::None},
        {PointerTop, 1, true, false, true, TWindowState::Maximized, TBorderStyle::None},
        {PointerScene, 1, false, false, true, TWindowState::Maximized, TBorderStyle::None},
        {PointerTop, 1, true, false, true, TWindowState::Maximized, TBorderStyle::None},
        {PointerTitle, 1, false, false, true, TWindowState::Maximized, TBorderStyle::None},
        {LeaveW1, 0, true, true, false, TWindowState::Normal, TBorderStyle::Single},
        {EnterB1, 1, false, false, true, TWindowState::Maximized, TBorderStyle::None},
        {Close, 0, true, true, false, TWindowState::Normal, TBorderStyle::Single},
    };
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE("row " + std::to_string(row++));
        switch (r.action) {
            case Start:
                break;
            case EnterB1:
                g.choose(w.B1);
                break;
            case LeaveW1:
                g.choose(w.WindowW1);
                break;
            case PointerTop:
                g.moveOver(w.Label1);
                break;
            case PointerScene: {
                // The bare window, below the top strip: the title's picture that
                // covers it is out of the way.
                w.Image2.hide();
                TInputEvent e = mouseEvent(TInputKind::MouseMove, w, 320, 300 + w.menuBarHeight());
                e.time = g.clock.now();
                g.app.deliver(e);
                // Shown again, as the PointerTitle row needs the picture under the pointer.
                w.Image2.show();
                break;
            }
            case PointerTitle:
                g.moveOver(w.Image2);
                break;
            // Reached in full-screen mode, so closing must itself bring back the mode, the taskbar
            // and the window's look.
            case Close:
                w.close();
                break;
        }
        EXPECT_EQ(w.display.fullScreen, r.fullScreen);
        // A hidden bar means that MainMenu2 is attached in place of MainMenu1, not that the window
        // has no menu.
        EXPECT_EQ(w.menu() == &w.MainMenu1, r.menuBar);
        EXPECT_EQ(w.menu() == &w.MainMenu2, !r.menuBar);
        EXPECT_EQ(w.B1.enabled(), r.b1);
        EXPECT_EQ(w.WindowW1.enabled(), r.windowW1);
        EXPECT_FALSE(w.B1.enabled() && w.WindowW1.enabled());
        EXPECT_EQ(w.windowState(), r.state);
        EXPECT_EQ(w.borderStyle(), r.border);
        EXPECT_EQ(w.formStyle(), TFormStyle::StayOnTop);
        EXPECT_EQ(g.desktop.taskbarVisible, r.fullScreen == 0);
        // The two modes differ in size alone, so the width is enough to tell them apart.
        EXPECT_EQ(g.desktop.current.width, r.fullScreen == 1 ? 640 : 1024);
    }
    EXPECT_EQ(w.position(), TPosition::ScreenCenter);
    EXPECT_EQ(w.clientWidth(), 640);
    EXPECT_EQ(w.clientHeight(), 480);
    EXPECT_TRUE(g.app.terminated());
}

// The counterpart of the Close row above: with no full-screen mode to leave, closing must not set
// a mode, icon or taskbar.
TEST(FullScreen, ClosingInWindowModeTouchesNoDisplaySetting) {
    TDesktopGame g({{1024, 768, 32}, {640, 480, 32}});
    g.w().close();
    EXPECT_TRUE(g.desktop.calls.empty());
    EXPECT_TRUE(g.app.terminated());
}

TEST(FullScreen, KeepsThePlacesOfTheFirst255Icons) {
    TDesktopGame g({{1024, 768, 32}, {640, 480, 32}});
    // Every icon gets a place of its own, so one restored to another's place would show.
    for (int i = 0; i < 300; ++i) g.desktop.icons.push_back({i, 1000 + i});
    const std::vector<TPoint> before = g.desktop.icons;
    g.choose(g.w().B1);
    for (TPoint& icon : g.desktop.icons) icon = {-1, -1};
    g.choose(g.w().WindowW1);
    for (int i = 0; i < 300; ++i) {
        // Icon 254 returns to {254, 1254}; icon 255 is past the limit and stays at {-1, -1}, where
        // the loop above put it.
        const TPoint want = i < 255 ? before[static_cast<std::size_t>(i)] : TPoint{-1, -1};
        EXPECT_EQ(g.desktop.icons[static_cast<std::size_t>(i)], want) << i;
    }
}

TEST(FullScreen, WithoutA640x480ModeTheWindowStillFillsTheScreen) {
    // The only 640x480 mode has 16 bits against the desktop's 32, so nothing matches and the mode
    // must stay, while the window and taskbar still change.
    TDesktopGame g({{1024, 768, 32}, {640, 480, 16}});
    g.choose(g.w().B1);
    EXPECT_EQ(g.desktop.current, (TDisplayMode{1024, 768, 32}));
    // rfind with position 0 gives 0 only for a call that begins with "changeMode", whatever mode
    // follows.
    for (const std::string& call : g.desktop.calls) EXPECT_NE(call.rfind("changeMode", 0), 0u);
    EXPECT_EQ(g.w().windowState(), TWindowState::Maximized);
    EXPECT_EQ(g.w().borderStyle(), TBorderStyle::None);
    EXPECT_FALSE(g.desktop.taskbarVisible);
}

}  // namespace
}  // namespace kiri
