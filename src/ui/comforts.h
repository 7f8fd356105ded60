// TComforts: what the game offers beyond its design, for players used to today's
// adventures: the log of lines read (履歴), the hotspot hint, screenshots, quick
// save and load, and keys for reading on, full screen and closing. A player who
// never uses them plays the same game: none of them changes the game state, except
// a quick load and Enter or Space, which do what a slot's load and a click on the
// scene do.
//
// They hang in their own block of the 設定 menu and on keys of the main window
// (ui/game_keys.h); the wheel turned up over the scene or the strip opens the log.
// The main window owns one and lets it follow the game after every handler and
// before every idle step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "ui/hotspot_outline.h"
#include "ui/log_view.h"
#include "ui/quick_slot.h"
#include "ui/screenshot.h"
#include "ui/text_log.h"

namespace kiri {

class Tmainscreen;

class TComforts {
public:
    // Adds the menu block and wires the keys and the wheel; the main window's
    // controls and menu must exist already.
    explicit TComforts(Tmainscreen& window);

    // ---- the 設定 menu's block
    TMenuItem& NComforts;
    TMenuItem& Log1;
    TMenuItem& Shot1;
    TMenuItem& Hint1;
    TMenuItem& HintON1;
    TMenuItem& HintOFF1;

    // Drawn over everything else: created after the window's own controls.
    THotspotOutline hotspots;
    TLogView logView;
    TQuickSlot quick;

    // After a handler or before an idle step: the log notes a text that started
    // typing, the hotspot hint follows the phase, and the log closes when the
    // strip goes away.
    void follow();

    // ---- the log
    // Whether the log may open now: while the strip shows, before the ending.
    bool logAllowed() const;
    // Opens the log (a text still typing first shows whole); nothing when not allowed.
    void openLog();
    void closeLog() { logView.close(); }
    const TTextLog& textLog() const { return textLog_; }
    // What the log shows, oldest first.
    std::vector<TLogEntry> logEntries() const;

    // ---- the hotspot hint: on while Tab is held or the menu has turned it on;
    // shown only in free play.
    void holdHotspots(bool held);
    void setHotspotsOn(bool on);
    bool hotspotsShown() const { return hotspots.visible(); }

    // ---- screenshots: the window's client area as composed now. Says where the
    // picture went; throws EPlatformError (shown in the error box) when it could
    // not be kept.
    std::string takeScreenshot();
    // Where screenshots go; the player's pictures folder until another is set.
    void setScreenshotSink(std::unique_ptr<TScreenshotSink> sink) { sink_ = std::move(sink); }

private:
    void keyDown(TKey key, TShiftState shift);
    void keyUp(TKey key, TShiftState shift);
    void wheel(int notches, int x, int y);
    void advance();
    void switchScreenMode();
    void closeDialog();

    Tmainscreen& w_;
    TTextLog textLog_;
    bool hotspotsHeld_ = false;
    bool hotspotsOn_ = false;
    std::unique_ptr<TScreenshotSink> sink_;
};

}  // namespace kiri
