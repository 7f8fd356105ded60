// The desktop around the game's window, as full-screen mode needs it: the primary
// display's modes (read, list, switch for this run only) and the shell's taskbar
// and desktop icons.
//
// The real program switches modes through SDL. A taskbar and a desktop icon list
// have no portable equivalent: there the shell finds neither, so hiding the
// taskbar changes nothing and no icon is moved. TRecordingDesktop stands in for
// both in the headless driver and the tests, and records every call in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kiri {

struct TDisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    friend bool operator==(const TDisplayMode&, const TDisplayMode&) = default;
};

class TDisplayService {
public:
    virtual ~TDisplayService() = default;
    // The mode the primary display shows now.
    virtual TDisplayMode currentMode() const = 0;
    // Entry `index` (from 0) of the primary display's list of modes; nothing past
    // its end, which ends an enumeration.
    virtual std::optional<TDisplayMode> enumMode(int index) const = 0;
    // Switches the primary display to `mode` until it is switched back or the game
    // ends; nothing is stored in the system's settings. False when the display
    // offers no such mode: then nothing changes.
    virtual bool changeMode(const TDisplayMode& mode) = 0;
};

class TShellService {
public:
    virtual ~TShellService() = default;
    // Shows or hides the taskbar; nothing happens where there is none.
    virtual void setTaskbarVisible(bool visible) = 0;
    // The icons on the desktop, counted from 0; none where there is no icon list.
    virtual int desktopIconCount() const = 0;
    virtual TPoint desktopIconPosition(int index) const = 0;
    virtual void setDesktopIconPosition(int index, TPoint position) = 0;
};

// A desktop in memory: a display with a list of modes, a taskbar, and icons. Every
// call is appended to `calls` as one line ("changeMode 640x480x16",
// "setTaskbarVisible 0", "desktopIconPosition 3", "setDesktopIconPosition 3 10,20",
// and so on), so a test can check what was asked and in which order.
class TRecordingDesktop final : public TDisplayService, public TShellService {
public:
    // The display shows modes[current].
    explicit TRecordingDesktop(std::vector<TDisplayMode> modes = {{1024, 768, 32}},
                               std::size_t current = 0);

    TDisplayMode currentMode() const override;
    std::optional<TDisplayMode> enumMode(int index) const override;
    bool changeMode(const TDisplayMode& mode) override;

    void setTaskbarVisible(bool visible) override;
    int desktopIconCount() const override;
    TPoint desktopIconPosition(int index) const override;
    void setDesktopIconPosition(int index, TPoint position) override;

    std::vector<TDisplayMode> modes;
    TDisplayMode current;
    bool taskbarVisible = true;
    // Icon positions; a position asked for or set outside the list is recorded and
    // otherwise ignored ((0, 0) is read), as messages to a missing item are.
    std::vector<TPoint> icons;
    mutable std::vector<std::string> calls;
};

}  // namespace kiri
