// The window on SDL's dummy display (1024×768, one mode): frames reach its surface
// pixel for pixel at every scale, the mouse maps back exactly, the menu bar resizes
// it, and full screen scales the picture with black bars.
#include "frontend/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frontend/sdl/sdl_display.h"
#include "frontend/sdl/sdl_driver.h"
#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menu.h"

namespace kiri {
namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    // The window surface's pixel at (x, y).
    static TColor surfacePixel(SDL_Window* window, int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(value, s->format, &r, &g, &b);
        return rgb(r, g, b);
    }

    TSdlVideo video;
    TVirtualClock clock;
    TApplication app{clock};
    TSdlDisplay display;
};

// A form of the given client size with one red pixel at client (1, 2).
struct TMarkedForm {
    TMarkedForm(TApplication& app, int w, int h) : form(app, "form"), image(form, "image") {
        form.setClientSize(w, h);
        form.setColor(clBlue);
        image.setBounds(1, 2, 1, 1);
        image.canvas().setPixel(0, 0, clRed);
        form.show();
    }
    TForm form;
    TImage image;
};

TEST_F(SdlWindowTest, FramePixelsAreSquaresOfTheScaleAndMapBackExactly) {
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        TMarkedForm marked(app, 40, 30);
        TSdlWindow window(marked.form, display, scale);
        TCompositor compositor(app);
        TBitmap frame;
        compositor.composeWindow(marked.form, frame);
        window.applySettings(frame.width(), frame.height());
        window.present(frame, compositor.drawn());

        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window.handle(), &w, &h);
        EXPECT_EQ(w, 40 * scale);
        EXPECT_EQ(h, 30 * scale);
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                EXPECT_EQ(surfacePixel(window.handle(), 1 * scale + dx, 2 * scale + dy), clRed);
                EXPECT_EQ(window.toFrame(1 * scale + dx, 2 * scale + dy), (TPoint{1, 2}));
            }
        }
        EXPECT_EQ(surfacePixel(window.handle(), 2 * scale, 2 * scale), clBlue);
        EXPECT_EQ(window.toFrame(-1, 30 * scale), (TPoint{-1, 30}));
        const SDL_Rect r = window.toWindow({1, 2, 3, 4});
        EXPECT_EQ(r.x, scale);
        EXPECT_EQ(r.y, 2 * scale);
        EXPECT_EQ(r.w, 2 * scale);
        EXPECT_EQ(r.h, 2 * scale);
    }
}

TEST_F(SdlWindowTest, ANewFrameChangesOnlyThePixelsThatDiffer) {
    TMarkedForm marked(app, 40, 30);
    TImage corner(marked.form, "corner");
    corner.setBounds(39, 29, 1, 1);
    corner.canvas().setPixel(0, 0, clBlue);
    TSdlWindow window(marked.form, display, 2);
    TCompositor compositor(app);
    TBitmap frame;
    compositor.composeWindow(marked.form, frame);
    window.applySettings(frame.width(), frame.height());
    window.present(frame, compositor.drawn());

    // What the window system holds is what it was sent: paint over the surface, and
    // only what a new frame changes is painted again.
    SDL_Surface* surface = SDL_GetWindowSurface(window.handle());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
    marked.image.canvas().setPixel(0, 0, clYellow);
    corner.canvas().setPixel(0, 0, clWhite);
    ASSERT_TRUE(compositor.composeWindow(marked.form, frame));
    window.present(frame, compositor.drawn());
    EXPECT_EQ(surfacePixel(window.handle(), 2, 4), clYellow);
    EXPECT_EQ(surfacePixel(window.handle(), 3, 5), clYellow);
    EXPECT_EQ(surfacePixel(window.handle(), 79, 59), clWhite);
    EXPECT_EQ(surfacePixel(window.handle(), 0, 0), clLime);
    EXPECT_EQ(surfacePixel(window.handle(), 79, 3), clLime);

    // Shown again whole when the window system asks.
    window.repaint();
    EXPECT_EQ(surfacePixel(window.handle(), 0, 0), clBlue);
    EXPECT_EQ(surfacePixel(window.handle(), 79, 3), clBlue);
}

TEST_F(SdlWindowTest, FollowsTheCaptionAndGrowsByTheMenuBar) {
    TMarkedForm marked(app, 40, 30);
    TMainMenu menu;
    menu.add("File1", "ﾌｧｲﾙ(&F)");
    TSdlWindow window(marked.form, display, 2);
    window.applySettings(marked.form.frameWidth(), marked.form.frameHeight());

    marked.form.setCaption("霧宮館の謎");
    marked.form.setMenu(&menu);
    window.applySettings(marked.form.frameWidth(), marked.form.frameHeight());
    EXPECT_STREQ(SDL_GetWindowTitle(window.handle()), "霧宮館の謎");
    int h = 0;
    SDL_GetWindowSize(window.handle(), nullptr, &h);
    EXPECT_EQ(h, (30 + kMenuBarHeight) * 2);

    marked.form.setMenu(nullptr);
    window.applySettings(marked.form.frameWidth(), marked.form.frameHeight());
    SDL_GetWindowSize(window.handle(), nullptr, &h);
    EXPECT_EQ(h, 30 * 2);
}

TEST_F(SdlWindowTest, FullScreenScalesTheFrameToTheScreenWithBlackBars) {
    // A square client on a 4:3 screen: bars left and right.
    TMarkedForm marked(app, 300, 300);
    TSdlWindow window(marked.form, display, 1);
    TCompositor compositor(app);
    TBitmap frame;
    compositor.composeWindow(marked.form, frame);
    window.applySettings(frame.width(), frame.height());
    window.present(frame, compositor.drawn());

    marked.form.setBorderStyle(TBorderStyle::None);
    marked.form.setWindowState(TWindowState::Maximized);
    window.applySettings(frame.width(), frame.height());
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window.handle(), &w, &h);
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    // 300 pixels become 768: the picture spans x 128..895.
    EXPECT_EQ(surfacePixel(window.handle(), 127, 400), clBlack);
    EXPECT_EQ(surfacePixel(window.handle(), 128, 400), clBlue);
    EXPECT_EQ(surfacePixel(window.handle(), 895, 400), clBlue);
    EXPECT_EQ(surfacePixel(window.handle(), 896, 400), clBlack);
    EXPECT_EQ(window.toFrame(128, 0), (TPoint{0, 0}));
    EXPECT_EQ(window.toFrame(127, 767), (TPoint{-1, 299}));
    EXPECT_EQ(window.toFrame(895, 767), (TPoint{299, 299}));

    // Back in a window, at its own size again.
    marked.form.setWindowState(TWindowState::Normal);
    marked.form.setBorderStyle(TBorderStyle::Single);
    window.applySettings(frame.width(), frame.height());
    SDL_GetWindowSize(window.handle(), &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 300);
}

TEST_F(SdlWindowTest, TheDisplayListsItsModesAndRefusesOthers) {
    const TDisplayMode current = display.currentMode();
    EXPECT_EQ(current.width, 1024);
    EXPECT_EQ(current.height, 768);
    ASSERT_TRUE(display.enumMode(0).has_value());
    int count = 0;
    while (display.enumMode(count)) ++count;
    EXPECT_GE(count, 1);
    EXPECT_FALSE(display.enumMode(-1).has_value());

    // No 640×480 here: nothing changes, and full screen will scale instead.
    EXPECT_FALSE(display.changeMode({640, 480, current.bitsPerPixel}));
    EXPECT_FALSE(display.fullScreenMode().has_value());
    // The desktop's own mode is the switch back, always possible.
    const auto version = display.version();
    EXPECT_TRUE(display.changeMode(current));
    EXPECT_FALSE(display.fullScreenMode().has_value());
    EXPECT_EQ(display.version(), version);
    // The shell has neither taskbar nor icons to offer.
    EXPECT_EQ(display.desktopIconCount(), 0);
}

TEST(SdlDisplayScale, AWindowTakesTheLargestScaleThatFits) {
    struct TCase {
        int wanted, usableWidth, usableHeight, expected;
    };
    const TCase cases[] = {
        {1, 1920, 1080, 1}, {2, 1920, 1080, 2}, {3, 1920, 1080, 2}, {2, 1280, 1000, 2},
        {2, 1279, 1000, 1}, {2, 800, 600, 1},   {0, 800, 600, 1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(fittingScale(c.wanted, 640, 500, c.usableWidth, c.usableHeight), c.expected)
            << c.wanted << " on " << c.usableWidth << "x" << c.usableHeight;
    }
}

}  // namespace
}  // namespace kiri
