/*
 * Drives the game's main window from a script: commands such as verb and drag find a place on the
 * window, act there through the headless driver and, where the story must move, let it run until
 * the wanted state is reached. addTo() hands commands, checks and state members to the runner;
 * checks on the game go through expect(), and stateMembers() serves both the runner and state(). A
 * command that cannot be carried out throws EGameScriptError, while a check that merely fails
 * returns what it found instead.
 */
#include "ui/game_script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/phases.h"
#include "headless/headless_driver.h"
#include "headless/script_runner.h"
#include "interaction/mask_palette.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "ui/main_window.h"

namespace kiri {

namespace {

// The whole word must be a number that fits an int: from_chars stops at the x of `12x`, so end
// falls short, and an empty or too large word sets ec. A minus sign is taken, a plus sign is not.
int number(const std::string& word, const char* what) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        throw EGameScriptError(std::string(what) + " must be a number, not \"" + word + "\"");
    return value;
}

bool yesNo(const std::string& word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    throw EGameScriptError("expected yes or no, not \"" + word + "\"");
}

// Both bounds are inclusive. Commands count only the words after their name, but expect() has the
// check's name as words[0], so `page 12` counts as two there.
void needWords(const std::vector<std::string>& words, std::size_t least, std::size_t most,
               const char* usage) {
    if (words.size() < least || words.size() > most)
        throw EGameScriptError(std::string("usage: ") + usage);
}

// The limit of a wait: "max MS" at `at`, or the default.
std::int64_t limitAt(const std::vector<std::string>& words, std::size_t at, const char* usage) {
    // With at = 2, `phase 3` has two words and takes the default, `phase 3 max 500` has four and
    // gives 500, and three words are a usage error. A limit of 0 is accepted.
    if (words.size() == at) return TGameScript::kDefaultLimitMs;
    if (words.size() != at + 2 || words[at] != "max") throw EGameScriptError(usage);
    const int ms = number(words[at + 1], "the limit");
    if (ms < 0) throw EGameScriptError("the limit must not be negative");
    return ms;
}

std::string found(const char* what, int value) {
    return std::string(what) + " is " + std::to_string(value);
}

}  // namespace

// Keeps references only, and the handlers that addTo() registers hold `this`, so the window, the
// driver and this object must outlive the runner's use of them.
TGameScript::TGameScript(Tmainscreen& window, THeadlessDriver& driver)
    : w_(window), driver_(driver) {}

void TGameScript::addTo(TScriptRunner& runner) {
    // A line's words come without the name of the check, but expect() chooses by words[0], so the
    // name is put back in front: `3 1` for the check `flag` becomes `flag 3 1`.
    const auto named = [](const char* name, const TScriptLine& line) {
        std::vector<std::string> words{name};
        words.insert(words.end(), line.words.begin(), line.words.end());
        return words;
    };
    for (const char* name : {"page", "phase", "flag", "slot", "verb", "cursor", "file", "nofile",
                             "log", "hotspots", "setting", "read"})
        runner.addCheck(name, [this, name, named](const TScriptLine& line) {
            return expect(named(name, line));
        });
    // `visible` and `enabled` also take the answer: CONTROL yes|no.
    for (const auto& [name, opposite] :
         {std::pair{"visible", "hidden"}, std::pair{"enabled", "disabled"}}) {
        // addCheck returns the handler the name had before, so registering an empty one takes it
        // out. The opposite is put back unchanged and the name gets a wrapper around both:
        // `visible Image1 no` is cut to `Image1` and answered by the `hidden` check.
        auto yes = runner.addCheck(name, {});
        auto no = runner.addCheck(opposite, {});
        runner.addCheck(opposite, no);
        runner.addCheck(name, [yes, no](const TScriptLine& line) {
            if (line.words.size() != 2) return yes(line);
            TScriptLine one = line;
            one.words.resize(1);
            if (line.words[1] == "yes") return yes(one);
            if (line.words[1] == "no") return no(one);
            throw EGameScriptError("expected yes or no, not \"" + line.words[1] + "\"");
        });
    }
    // `until phase|page N [max MS]` beside the runner's `until MS CHECK`.
    auto runnersUntil = runner.addCommand("until", {});
    // A first word of phase or page belongs to until(); any other line goes on to the handler
    // taken out above, which would otherwise be lost to scripts.
    runner.addCommand("until", [this, runnersUntil](const TScriptLine& line) {
        if (!line.words.empty() && (line.words[0] == "phase" || line.words[0] == "page"))
            return until(line.words);
        runnersUntil(line);
    });
    using TWord = void (TGameScript::*)(const std::vector<std::string>&);
    constexpr std::pair<const char*, TWord> kWords[] = {
        {"advance", &TGameScript::advance},       {"skip", &TGameScript::skip},
        {"newgame", &TGameScript::newgame},       {"verb", &TGameScript::verb},
        {"clickcolor", &TGameScript::clickcolor}, {"drag", &TGameScript::drag},
        {"dropcolor", &TGameScript::dropcolor},   {"log", &TGameScript::log},
        {"setting", &TGameScript::setting}};
    for (const auto& [name, word] : kWords)
        runner.addCommand(
            name, [this, word = word](const TScriptLine& line) { (this->*word)(line.words); });
    for (auto& [key, value] : stateMembers()) runner.addStateProvider(key, value);
}

void TGameScript::click(const TControl& control) {
    const TRect r = control.boundsRect();
    driver_.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Scans the mask row by row from the top left and returns the first fitting pixel in window
// coordinates: mask pixel (5, 12) with Image1 at (16, 40) gives (21, 52). An unknown colour name
// and a colour without a fitting pixel are both script errors.
TPoint TGameScript::firstPixelOf(const std::string& name, bool clicked) const {
    const auto entry = std::find_if(kMaskPalette.begin(), kMaskPalette.end(),
                                    [&name](const TMaskColour& c) { return c.name == name; });
    if (entry == kMaskPalette.end()) throw EGameScriptError("no mask colour " + name);
    const TBitmap& mask = w_.scene.hotspotMask;
    const TRect scene = w_.Image1.boundsRect();
    // A click counts only where the scene itself takes it: a label or a box may lie
    // over it. A drop probes the mask under the icon's corner, whatever lies there.
    for (int y = 0; y < std::min(mask.height(), scene.height()); ++y)
        for (int x = 0; x < std::min(mask.width(), scene.width()); ++x)
            if (mask.canvas().pixel(x, y) == entry->value &&
                (!clicked || w_.controlAt({scene.left + x, scene.top + y}) == &w_.Image1))
                return {scene.left + x, scene.top + y};
    throw EGameScriptError("the scene has no " + name + " region that a click reaches");
}

void TGameScript::setting(const std::vector<std::string>& words) {
    needWords(words, 2, 2, "setting NAME VALUE");
    if (const auto problem = w_.settings.set(words[0], words[1])) throw EGameScriptError(*problem);
}

void TGameScript::verb(const std::vector<std::string>& words) {
    needWords(words, 1, 1, "verb look|get|hit|ask");
    const std::pair<const char*, const TImage*> buttons[] = {{"look", &w_.Imagelook},
                                                             {"get", &w_.Imageget},
                                                             {"hit", &w_.Imagehit},
                                                             {"ask", &w_.Imageask}};
    for (const auto& [name, button] : buttons) {
        if (words[0] != name) continue;
        if (!button->visible()) throw EGameScriptError("the action panel is not showing");
        click(*button);
        return;
    }
    throw EGameScriptError("no verb " + words[0] + ": look, get, hit or ask");
}

void TGameScript::clickcolor(const std::vector<std::string>& words) {
    needWords(words, 1, 1, "clickcolor NAME");
    if (!w_.Image1.visible()) throw EGameScriptError("the scene is not showing");
    const TPoint at = firstPixelOf(words[0], true);
    driver_.click(at.x, at.y);
}

// x and y are where the icon's top left corner should end up, in window coordinates, not where the
// pointer goes. Scripts count items from 1, inv from 0.
void TGameScript::dragIcon(int item, int x, int y) {
    if (item < 1 || item > kItemCount)
        throw EGameScriptError("items run from 1 to " + std::to_string(kItemCount));
    const TImage& icon = *w_.inv[static_cast<std::size_t>(item - 1)];
    if (!icon.visible())
        throw EGameScriptError("the icon of item " + std::to_string(item) + " is not showing");
    // Grabbed in its middle, so the corner lands where the pointer is let go less that.
    const int grabX = icon.width() / 2;
    const int grabY = icon.height() / 2;
    // A 32x32 icon at (400, 300) meant for (100, 50) is pressed at (416, 316) and let go at (116,
    // 66). Both ends use the same offset, so the rounding of an odd size cancels out.
    driver_.press(icon.left() + grabX, icon.top() + grabY);
    driver_.move(x + grabX, y + grabY);
    driver_.release(x + grabX, y + grabY);
}

void TGameScript::drag(const std::vector<std::string>& words) {
    needWords(words, 3, 3, "drag ITEM X Y");
    dragIcon(number(words[0], "the item"), number(words[1], "x"), number(words[2], "y"));
}

void TGameScript::dropcolor(const std::vector<std::string>& words) {
    needWords(words, 2, 2, "dropcolor ITEM NAME");
    // The point becomes the icon's corner, not the pointer's place: dragIcon() adds half the icon
    // to it, so the corner is what meets the colour. False lets the pixel lie under another
    // control.
    const TPoint at = firstPixelOf(words[1], false);
    dragIcon(number(words[0], "the item"), at.x, at.y);
}

void TGameScript::log(const std::vector<std::string>& words) {
    needWords(words, 1, 1, "log open|close");
    TComforts& comforts = w_.comforts;
    if (words[0] == "open") {
        // openLog() does nothing when the log is not allowed, so asking first turns a silent no-op
        // into an error that names the phase.
        if (!comforts.logAllowed())
            throw EGameScriptError("the log cannot open now: " + found("phase", w_.story.phase));
        comforts.openLog();
    } else if (words[0] == "close") {
        comforts.closeLog();
    } else {
        throw EGameScriptError("usage: log open|close");
    }
}

void TGameScript::until(const std::vector<std::string>& words) {
    constexpr const char* kUsage = "usage: until phase|page N [max MS]";
    if (words.size() < 2 || (words[0] != "phase" && words[0] != "page"))
        throw EGameScriptError(kUsage);
    const int wanted = number(words[1], words[0].c_str());
    const std::int64_t limit = limitAt(words, 2, kUsage);
    const bool byPhase = words[0] == "phase";
    // Reads the game anew at each call, so runUntil() watches the live value and the error text
    // tells where the story stood when time ran out.
    const auto value = [this, byPhase] {
        return byPhase ? w_.story.phase : static_cast<int>(w_.gameState.currentPage());
    };
    if (!driver_.runUntil([&] { return value() == wanted; }, limit))
        throw EGameScriptError("still not " + words[0] + " " + words[1] + " after " +
                               std::to_string(limit) + " ms: " + found(words[0].c_str(), value()));
}

// Clicks the message strip until the story is in free play or the ending is done. Each round waits
// until a click can be taken, lets the double-click time pass, looks again, clicks once and waits
// for the phase or page to change.
void TGameScript::advance(const std::vector<std::string>& words) {
    const std::int64_t limit = limitAt(words, 0, "usage: advance [max MS]");
    const TClock& clock = w_.application().clock();
    const TMicros deadline = clock.now() + millis(limit);
    const int& phase = w_.story.phase;
    const auto settled = [&] { return phase == phIdle || phase == phEndingDone; };
    // settled() also keeps the loop open at the deadline, so a story that settles just then leaves
    // through the return and not through the timeout error.
    while (clock.now() < deadline || settled()) {
        const std::int64_t left = (deadline - clock.now()) / 1000;
        // Input waits behind a pause (each typed character ends in one), so the click
        // is made when no pause runs and reaches the game at once.
        const bool met = driver_.runUntil(
            [&] {
                return settled() ||
                       ((phase == phTyping || phase == phWaitClick) && !w_.application().paused());
            },
            left);
        if (!met) break;
        if (settled()) return;
        // A press right after the last one would wait for the double-click time,
        // and the text may end meanwhile: wait first, then look again.
        driver_.waitForFreshPress();
        // The wait lets the game run, so everything tested before it may have changed: free play
        // ends the command, and a new pause or another phase sends the loop round without a click.
        if (settled()) return;
        if ((phase != phTyping && phase != phWaitClick) || w_.application().paused()) continue;
        // With a message box open the script stops here and passes on the box's text, instead of
        // blaming the strip for not moving.
        if (const TMessageBox* box = w_.application().openBox())
            throw EGameScriptError("a box is open: " + box->text);
        // Both are kept, because progress may show in one alone: a click may change the phase on
        // the same page, or lead to a new page in the same phase.
        const int page = w_.gameState.currentPage();
        const int before = phase;
        click(w_.Image4);
        // A click that had to wait (behind a pause, or for the double-click time)
        // is delivered a moment later.
        const auto moved = [&] { return phase != before || w_.gameState.currentPage() != page; };
        // This second is not taken from the limit, so the command may end somewhat after the
        // deadline.
        if (!driver_.runUntil(moved, 1000))
            throw EGameScriptError("a click on the message strip did not move the story on");
    }
    throw EGameScriptError("the story did not reach free play within " + std::to_string(limit) +
                           " ms: phase is " + std::to_string(phase));
}

void TGameScript::skip(const std::vector<std::string>& words) {
    const std::int64_t limit = limitAt(words, 0, "usage: skip [max MS]");
    const int& phase = w_.story.phase;
    if (phase == phTitle) return;
    if (phase != phLogo && phase != phOpening)
        throw EGameScriptError("there is no title to skip to: " + found("phase", phase));
    // The middle of the picture: the title's box lies there, so a click that waited
    // out a pause into the title is lost on it rather than hiding the box.
    click(w_.Image2);
    if (!driver_.runUntil([&] { return phase == phTitle; }, limit))
        throw EGameScriptError("the title did not show within " + std::to_string(limit) +
                               " ms: " + found("phase", phase));
}

void TGameScript::newgame(const std::vector<std::string>& words) {
    // skip() reads the same words, so the limit applies twice: once to reach the title and once
    // more to leave it. From any phase but logo, opening or title, skip() throws and no click is
    // made.
    const std::int64_t limit = limitAt(words, 0, "usage: newgame [max MS]");
    skip(words);
    const int& phase = w_.story.phase;
    // A click on the picture hid the box; the next shows it again.
    if (!w_.openl1.visible()) click(w_.Image2);
    // The click waits out a pause that the title began with.
    click(w_.openl1);
    if (!driver_.runUntil([&] { return phase != phTitle; }, limit))
        throw EGameScriptError("a click on 初めから did not start a game within " +
                               std::to_string(limit) + " ms");
}

// Three outcomes: nothing when the check holds, a line saying what was found when it does not, and
// EGameScriptError when the question itself is wrong, such as an unknown name or a number out of
// range. words[0] is the check, its arguments follow.
std::optional<std::string> TGameScript::expect(const std::vector<std::string>& words) const {
    if (words.empty()) throw EGameScriptError("usage: expect CHECK ...");
    const std::string& check = words[0];
    const auto equals = [](const char* what, int actual, int wanted) -> std::optional<std::string> {
        if (actual == wanted) return std::nullopt;
        return found(what, actual);
    };
    if (check == "page" || check == "phase" || check == "verb") {
        needWords(words, 2, 2, "expect page|phase|verb N");
        const int actual = check == "page"    ? w_.gameState.currentPage()
                           : check == "phase" ? w_.story.phase
                                              : w_.interaction.verb;
        return equals(check.c_str(), actual, number(words[1], check.c_str()));
    }
    if (check == "flag" || check == "slot") {
        needWords(words, 3, 3, "expect flag|slot K V");
        // K counts from 1, and its range is tested before flag() or item() is asked. `flag 3 1`
        // while flag 3 is 0 answers `flag 3 is 0`.
        const int k = number(words[1], check.c_str());
        const int count = check == "flag" ? kFlagCount : kItemCount;
        if (k < 1 || k > count)
            throw EGameScriptError(check + " numbers run from 1 to " + std::to_string(count));
        const int actual = check == "flag" ? w_.gameState.flag(k) : w_.gameState.item(k);
        return equals((check + " " + words[1]).c_str(), actual, number(words[2], "the value"));
    }
    if (check == "visible") {
        needWords(words, 3, 3, "expect visible CONTROL yes|no");
        const TControl* control = w_.findControl(words[1]);
        if (control == nullptr) throw EGameScriptError("no control " + words[1]);
        if (control->visible() == yesNo(words[2])) return std::nullopt;
        return words[1] + (control->visible() ? " is visible" : " is hidden");
    }
    if (check == "caption") {
        if (words.size() < 2) throw EGameScriptError("usage: expect caption CONTROL TEXT");
        const auto* label = dynamic_cast<const TLabel*>(w_.findControl(words[1]));
        if (label == nullptr) throw EGameScriptError("no label " + words[1]);
        std::string text;
        // Puts the words back together with single spaces: `caption NAME a b` compares with `a b`,
        // and no words after the name compare with an empty caption.
        for (std::size_t i = 2; i < words.size(); ++i) text += (i > 2 ? " " : "") + words[i];
        if (label->caption() == text) return std::nullopt;
        return words[1] + " shows \"" + label->caption() + "\"";
    }
    if (check == "enabled") {
        needWords(words, 3, 3, "expect enabled MENUITEM yes|no");
        const TMenuItem* item = w_.MainMenu1.findItem(words[1]);
        if (item == nullptr) throw EGameScriptError("no menu item " + words[1]);
        if (item->enabled() == yesNo(words[2])) return std::nullopt;
        return words[1] + (item->enabled() ? " is enabled" : " is disabled");
    }
    if (check == "cursor") {
        needWords(words, 2, 2, "expect cursor default|left|up|right|down");
        const std::string shown = w_.arrows.cursorName();
        if (shown == words[1]) return std::nullopt;
        return "the scene's cursor is " + shown;
    }
    if (check == "log") {
        if (words.size() == 2 && (words[1] == "open" || words[1] == "closed")) {
            const bool open = w_.comforts.logView.isOpen();
            if (open == (words[1] == "open")) return std::nullopt;
            return std::string("the log is ") + (open ? "open" : "closed");
        }
        if (words.size() < 3 || words[1] != "contains")
            throw EGameScriptError("usage: expect log open|closed | expect log contains TEXT");
        std::string text;
        for (std::size_t i = 2; i < words.size(); ++i) text += (i > 2 ? " " : "") + words[i];
        // The entry's text is converted from CP932 because the script's words are UTF-8. The tag
        // is put in front, so a search may run from the tag into the text, but not from one entry
        // into the next.
        for (const TLogEntry& entry : w_.comforts.logEntries())
            if ((entry.tag + cp932ToUtf8(entry.text)).find(text) != std::string::npos)
                return std::nullopt;
        return "no line of the " + std::to_string(w_.comforts.textLog().size()) +
               " pages read holds \"" + text + "\"";
    }
    if (check == "hotspots") {
        needWords(words, 2, 2, "expect hotspots shown|hidden");
        const bool shown = w_.comforts.hotspotsShown();
        if (shown == (words[1] == "shown")) return std::nullopt;
        return std::string("the hotspot hint is ") + (shown ? "shown" : "hidden");
    }
    if (check == "file" || check == "nofile") {
        needWords(words, 2, 2, "expect file|nofile PATH");
        // With ec a path that cannot be looked up counts as absent rather than throwing, so
        // `nofile` holds for it.
        std::error_code ec;
        const bool present = std::filesystem::exists(w_.dataDir + words[1], ec);
        if (present == (check == "file")) return std::nullopt;
        return words[1] + (present ? " exists" : " does not exist");
    }
    if (check == "setting") {
        needWords(words, 3, 3, "expect setting NAME VALUE");
        const auto value = w_.settings.get(words[1]);
        if (!value) throw EGameScriptError("no setting " + words[1]);
        if (*value == words[2]) return std::nullopt;
        return words[1] + " is " + *value;
    }
    if (check == "read") {
        needWords(words, 3, 3, "expect read PAGE yes|no");
        const int page = number(words[1], "the page");
        const bool read = w_.engine.readPages.contains(page);
        if (read == yesNo(words[2])) return std::nullopt;
        return "page " + words[1] + (read ? " is read" : " is not read");
    }
    throw EGameScriptError("no check " + check);
}

// Pairs each state key with a function that writes its value as finished JSON, so strings must be
// quoted there. The functions hold references into the window and read it when called, not when
// the list is made: they may be kept, as addTo() does, but only while the window lives.
std::vector<TGameScript::TStateMember> TGameScript::stateMembers() const {
    const Tmainscreen& w = w_;
    const TGameState& gs = w.gameState;
    // Takes a reference and captures it, so only a variable that lives on in the window may be
    // passed; a temporary from a getter would be gone by the time of the call.
    const auto number = [](const int& value) { return [&value] { return std::to_string(value); }; };
    // Numbers run from 1 to count, as flags and items do: three of them give for example
    // `[0,1,0]`, and a count of 0 gives `[]`.
    const auto list = [](int count, std::function<int(int)> at) {
        return [count, at] {
            std::string out = "[";
            for (int i = 1; i <= count; ++i) out += (i > 1 ? "," : "") + std::to_string(at(i));
            return out + "]";
        };
    };
    return {
        {"page", [&gs] { return std::to_string(gs.currentPage()); }},
        {"room",
         [&w, &gs]() -> std::string {
             try {
                 return std::to_string(w.scenario().page(gs.currentPage()).room);
             } catch (const std::exception&) {
                 return "null";  // a page outside the tables has no room
             }
         }},
        {"phase", number(w.story.phase)},
        {"slotMode", [&gs] { return std::to_string(gs.slotMode()); }},
        {"flags", list(kFlagCount, [&gs](int k) { return gs.flag(k); })},
        {"slots", list(kItemCount, [&gs](int i) { return gs.item(i); })},
        {"verb", number(w.interaction.verb)},
        {"playLayout", number(w.playLayout)},
        {"musicOn", number(w.sound.globals.musicOn)},
        {"effectsOn", number(w.sound.globals.effectsOn)},
        {"music", [&w] { return jsonString(w.MediaPlayer1.FileName); }},
        {"musicMode",
         [&w] {
             return std::string(w.MediaPlayer1.Mode() == TMPMode::Playing ? "\"playing\""
                                                                          : "\"stopped\"");
         }},
        {"sound", [&w] { return jsonString(w.sound.lastSound()); }},
        {"mask",
         [&w] {
             // The palette colours present in the current hotspot mask, in palette order.
             const TBitmap& mask = w.scene.hotspotMask;
             // One mark per palette entry, so a colour is listed once however many pixels it has.
             // findMaskColour() returns a pointer into kMaskPalette, and its distance from the
             // start is the index; pixels of other colours give null and are passed over.
             std::array<bool, kMaskPalette.size()> seen{};
             for (int y = 0; y < mask.height(); ++y)
                 for (int x = 0; x < mask.width(); ++x)
                     if (const TMaskColour* c = findMaskColour(mask.canvas().pixel(x, y)))
                         seen[static_cast<std::size_t>(c - kMaskPalette.data())] = true;
             std::string out = "[";
             for (std::size_t i = 0; i < seen.size(); ++i)
                 if (seen[i])
                     out += (out.size() > 1 ? "," : "") +
                            jsonString(std::string(kMaskPalette[i].name));
             return out + "]";
         }},
        {"cursor", [&w] { return jsonString(w.arrows.cursorName()); }},
        {"visible",
         [&w] {
             std::string out = "[";
             for (const TControl* control : w.controls()) {
                 if (!control->visible()) continue;
                 out += (out.size() > 1 ? "," : "") + jsonString(control->name());
             }
             return out + "]";
         }},
    };
}

std::string TGameScript::state() const {
    // The values are JSON already and go in as they are; only the key is quoted here. A length
    // above 1 means a member is already written, so a comma is due.
    std::string json = "{";
    for (const auto& [key, value] : stateMembers())
        json += (json.size() > 1 ? "," : "") + jsonString(key) + ":" + value();
    return json + "}";
}

}  // namespace kiri
