// The game's own words for the headless scripts: waiting for a page or a phase,
// clicking through the story, checks of the game state, and the `state` object.
// Each word gets a line's words after its name; the loop and the pointer are the
// headless driver's, so the game's words run exactly as the runner's own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace kiri {

class TControl;
class THeadlessDriver;
class Tmainscreen;
class TScriptRunner;

// A line the game cannot carry out: bad arguments, or a wait that ran out of time.
class EGameScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGameScript {
public:
    static constexpr std::int64_t kDefaultLimitMs = 60000;

    TGameScript(Tmainscreen& window, THeadlessDriver& driver);

    // Adds the words below to the runner's language, beside its own (`until` and the
    // checks `visible` and `enabled` keep their forms and gain the game's), and the
    // game's members to its `state`. The runner must not outlive this object.
    void addTo(TScriptRunner& runner);

    // until phase N [max MS] | until page N [max MS]
    void until(const std::vector<std::string>& words);
    // advance [max MS]: clicks the message strip whenever a text types or waits for
    // its click, until free play or the end of the ending.
    void advance(const std::vector<std::string>& words);
    // skip [max MS]: during the logo or the slides, clicks the picture and runs until
    // the title shows; on the title, nothing.
    void skip(const std::vector<std::string>& words);
    // newgame [max MS]: on to the title if it is not showing yet, then "初めから".
    void newgame(const std::vector<std::string>& words);
    // setting NAME VALUE: sets one of the player's settings as its menu would (and
    // keeps it, as every change is kept), or skip or auto mode for this run.
    void setting(const std::vector<std::string>& words);
    // verb look|get|hit|ask: clicks that button of the action panel.
    void verb(const std::vector<std::string>& words);
    // clickcolor NAME: clicks the first scene pixel, in reading order, whose hotspot
    // colour is the palette colour NAME and where no other control lies over the scene.
    void clickcolor(const std::vector<std::string>& words);
    // drag ITEM X Y: drags the icon of ITEM so that its top-left corner lands at the
    // window point X Y.
    void drag(const std::vector<std::string>& words);
    // dropcolor ITEM NAME: drags the icon of ITEM so that its corner lands on the
    // first scene pixel of colour NAME.
    void dropcolor(const std::vector<std::string>& words);
    // log open|close: opens the log as its menu item does (failing where it cannot
    // open), or closes it.
    void log(const std::vector<std::string>& words);
    // expect page N | phase N | flag K V | slot K V | verb N | visible CONTROL yes|no
    // | caption CONTROL TEXT | enabled MENUITEM yes|no
    // | cursor default|left|up|right|down | file PATH | nofile PATH (PATH in the data
    // folder) | log open|closed | log contains TEXT | hotspots shown|hidden | setting
    // NAME VALUE | read PAGE yes|no: nothing when it holds, else what was found
    // instead.
    std::optional<std::string> expect(const std::vector<std::string>& words) const;
    // The members of the game's `state` object, in order: each key with a function
    // that gives its JSON value.
    using TStateMember = std::pair<std::string, std::function<std::string()>>;
    std::vector<TStateMember> stateMembers() const;
    // The game as one JSON object.
    std::string state() const;

private:
    Tmainscreen& w_;
    THeadlessDriver& driver_;

    void click(const TControl& control);
    void dragIcon(int item, int x, int y);
    // The window point of the first mask pixel of a palette colour; for a click,
    // the first that the scene itself would take.
    TPoint firstPixelOf(const std::string& name, bool clicked) const;
};

}  // namespace kiri
