// TForm: a top-level window. It holds its controls in z-order, its menu bar, its
// window settings (which a windowed driver applies) and the keyboard focus among its
// controls. The game derives its windows from it and keeps the controls as members.
//
// Coordinates: controls live in client coordinates, (0, 0) at the top-left of the
// area under the menu bar. A driver's mouse positions are in frame coordinates, the
// whole window as composed, with the menu bar (when there is one) on top.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/component.h"
#include "platform/cursor.h"

namespace kiri {

class TApplication;
class TControl;
class TMainMenu;

// The classic menu bar height, in pixels.
constexpr int kMenuBarHeight = 20;

enum class TBorderStyle { None, Single, Sizeable, Dialog };
enum class TFormStyle { Normal, StayOnTop };
enum class TWindowState { Normal, Minimized, Maximized };
enum class TPosition { Designed, ScreenCenter };
enum class TCloseAction { None, Hide, Free, Minimize };

using TBorderIcons = std::uint8_t;
constexpr TBorderIcons biSystemMenu = 1 << 0;
constexpr TBorderIcons biMinimize = 1 << 1;
constexpr TBorderIcons biMaximize = 1 << 2;

class TForm : public TMouseTarget {
public:
    // The first form made for an application becomes its main form; closing the main
    // form ends the application.
    TForm(TApplication& application, std::string name);
    ~TForm() override;

    TApplication& application() const { return *application_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientWidth(int width);
    void setClientHeight(int height);
    void setClientSize(int width, int height);
    TRect clientBounds() const override { return {0, 0, clientWidth_, clientHeight_}; }

    TColor color() const { return color_; }
    void setColor(TColor color);

    // The default font of the window's own text.
    TFont font;
    TCursor cursor = crDefault;

    // Window settings. Position is the window's place on the screen; the driver
    // applies these whenever settingsVersion() changes.
    int left() const { return left_; }
    int top() const { return top_; }
    void setLeft(int left);
    void setTop(int top);
    TPosition position() const { return position_; }
    // ScreenCenter places the window in the middle of the screen at once.
    void setPosition(TPosition position);
    TBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TBorderStyle style);
    TBorderIcons borderIcons() const { return borderIcons_; }
    void setBorderIcons(TBorderIcons icons);
    TFormStyle formStyle() const { return formStyle_; }
    void setFormStyle(TFormStyle style);
    TWindowState windowState() const { return windowState_; }
    void setWindowState(TWindowState state);
    // The window's icon; empty for the platform's default.
    TBitmap icon;
    std::uint64_t settingsVersion() const { return settingsVersion_; }

    // The menu bar. Another menu can be put in at any time; a menu without items
    // removes the bar, and the window grows or shrinks by the bar's height while the
    // client area keeps its size.
    TMainMenu* menu() const { return menu_; }
    void setMenu(TMainMenu* menu);
    int menuBarHeight() const;
    int frameWidth() const { return clientWidth_; }
    int frameHeight() const { return clientHeight_ + menuBarHeight(); }
    TPoint frameToClient(TPoint p) const { return {p.x, p.y - menuBarHeight()}; }
    TPoint clientToFrame(TPoint p) const { return {p.x, p.y + menuBarHeight()}; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Shows the window and makes it the active one.
    void show();
    void hide() { setVisible(false); }
    // Asks onClose; unless it answers None the window hides, and closing the main
    // form ends the application.
    void close();
    std::function<void(TForm& sender, TCloseAction& action)> onClose;

    // The keys of the window that no control takes: they arrive here while no
    // visible, enabled control of the window has the focus.
    TKeyEvent onKeyDown;
    TKeyEvent onKeyUp;

    // Makes this the active window (the one that gets the keyboard).
    void setFocus();
    bool active() const;
    // The control with the keyboard focus within this window, or null.
    TControl* activeControl() const { return activeControl_; }
    void setActiveControl(TControl* control);

    // Controls in creation order, and in z-order (bottom first) as painting and hit
    // testing both see it.
    const std::vector<TControl*>& controls() const { return controls_; }
    std::vector<TControl*> paintOrder() const;
    // The top-most visible, enabled control at a client point, or null.
    TControl* controlAt(TPoint client) const;
    TControl* findControl(std::string_view name) const;

    // Marks the window for a new frame; serial() counts the marks.
    void invalidate();
    // Marks only the part `r` (client coordinates) for a new frame.
    void invalidate(const TRect& r);
    std::uint64_t serial() const { return serial_; }
    // The part of the client area that the marks after the one counted `serial`
    // marked (empty when none came since), or nullopt when a mark took the whole
    // window or came too long ago to be known.
    std::optional<TRect> markedSince(std::uint64_t serial) const;

private:
    friend class TControl;
    void addControl(TControl* control);
    void removeControl(TControl* control);
    void moveToFront(TControl* control);
    void changedSettings() { ++settingsVersion_; }

    TApplication* application_;
    std::string caption_;
    int clientWidth_ = 320;
    int clientHeight_ = 240;
    TColor color_ = rgb(0xC0, 0xC0, 0xC0);
    int left_ = 0;
    int top_ = 0;
    TPosition position_ = TPosition::Designed;
    TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormStyle formStyle_ = TFormStyle::Normal;
    TWindowState windowState_ = TWindowState::Normal;
    TMainMenu* menu_ = nullptr;
    bool visible_ = false;
    TControl* activeControl_ = nullptr;
    std::vector<TControl*> controls_;
    std::uint64_t serial_ = 1;
    // The last marks of parts, by serial modulo their count, and the serial of the
    // last mark of the whole window.
    std::array<TRect, 64> marks_{};
    std::uint64_t wholeMarked_ = 1;
    std::uint64_t settingsVersion_ = 1;
};

}  // namespace kiri
