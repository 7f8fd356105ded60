/*
 * Runs scripts of one command per line against a headless application. run reads the lines,
 * splitLine cuts each into a command and its words, and runLine finds the command in commands_ and
 * calls it. expect and until hand the rest of their line to a second table, checks_, whose entries
 * return nothing when the check holds and a sentence when it does not. Failures travel as
 * exceptions, which run turns into a message with the line's number and a result of 1, so a script
 * ends at its first failure.
 */
#include "headless/script_runner.h"

#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "platform/control.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/menu.h"

namespace kiri {

namespace {

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// `text` keeps the spacing between words, which `words` loses; restAfter goes back to it for typed
// text and captions. A blank line gives an empty command.
TScriptLine splitLine(const std::string& text) {
    TScriptLine line;
    line.text = trim(text);
    std::istringstream in(line.text);
    in >> line.command;
    for (std::string word; in >> word;) line.words.push_back(word);
    return line;
}

// The same line with its first word taken as the command.
TScriptLine shifted(const TScriptLine& line, std::size_t by) {
    TScriptLine out;
    // `by` counts from 1. For "until 500 caption Main.Title Hello", by = 2 gives the command
    // "caption", the words "Main.Title" and "Hello", and the text "caption Main.Title Hello". The
    // text must begin with the new command, because restAfter skips one.
    out.text = line.restAfter(by - 1);
    out.command = line.words.at(by - 1);
    out.words.assign(line.words.begin() + static_cast<std::ptrdiff_t>(by), line.words.end());
    return out;
}

int parseInt(const std::string& word, const char* what) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "12px" is refused, as is a number too large for an int. A
    // minus sign is accepted; callers that need a range test it themselves.
    if (ec != std::errc() || end != word.data() + word.size()) {
        throw EScriptError(std::string("not a number for ") + what + ": " + word);
    }
    return value;
}

void needWords(const TScriptLine& line, std::size_t min, std::size_t max, const char* usage) {
    if (line.words.size() < min || line.words.size() > max) {
        throw EScriptError(std::string("usage: ") + usage);
    }
}

TMouseButton parseButton(const TScriptLine& line, std::size_t at) {
    if (line.words.size() <= at || line.words[at] == "left") return TMouseButton::Left;
    if (line.words[at] == "right") return TMouseButton::Right;
    throw EScriptError("a button is left or right: " + line.words[at]);
}

// The window named by the word at `at`; the main window (null) when there is none.
TForm* formNamed(const THeadlessDriver& d, const TScriptLine& line, std::size_t at) {
    if (line.words.size() <= at) return nullptr;
    TForm* form = d.app().findForm(line.words[at]);
    if (form == nullptr) throw EScriptError("no window " + line.words[at]);
    return form;
}

// Changes ASCII letters only, whatever the locale, and leaves other bytes as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The digits are upper case because the pixel check compares colours as text.
std::string hexColour(TColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
    return buf;
}

// A cursor without a name here is given by its number, which is the N that `expect cursor`
// accepts.
std::string cursorName(TCursor c) {
    switch (c) {
        case crDefault:
            return "default";
        case crArrow:
            return "arrow";
        case crDrag:
            return "drag";
        case crNone:
            return "none";
        default:
            return std::to_string(c);
    }
}

}  // namespace

// Works on `text` rather than `words` so that spaces inside the remainder survive: restAfter(0) of
// "type a  b" is "a  b", both spaces kept. A line that ends too early gives an empty string, not
// an error.
std::string TScriptLine::restAfter(std::size_t n) const {
    std::string_view rest(text);
    // Skip the command, then n words.
    for (std::size_t i = 0; i <= n; ++i) {
        const auto start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos) return {};
        rest.remove_prefix(start);
        const auto end = rest.find_first_of(" \t");
        if (end == std::string_view::npos) return {};
        rest.remove_prefix(end);
    }
    return trim(rest);
}

// Takes one modifier off the front at each plus sign and looks up what is left as the key.
// "Ctrl+F5" is lowered to "ctrl+f5", sets ssCtrl, leaves "f5" and returns vkF1 + 4. Upper and
// lower case mean the same, so "A" does not imply shift.
std::pair<TKey, TShiftState> parseKeyName(std::string_view name) {
    static const std::map<std::string, TKey> kNamed = {
        {"enter", vkReturn},  {"return", vkReturn}, {"backspace", vkBack}, {"tab", vkTab},
        {"escape", vkEscape}, {"esc", vkEscape},    {"space", vkSpace},    {"delete", vkDelete},
        {"insert", vkInsert}, {"home", vkHome},     {"end", vkEnd},        {"left", vkLeft},
        {"right", vkRight},   {"up", vkUp},         {"down", vkDown},      {"pageup", vkPrior},
        {"pagedown", vkNext}, {"alt", vkMenu},      {"shift", vkShift},    {"ctrl", vkControl},
    };
    TShiftState shift = 0;
    std::string rest = lower(name);
    while (true) {
        const auto plus = rest.find('+');
        // A plus sign at the very end separates nothing. "ctrl+" therefore leaves the loop whole
        // and is refused below as an unknown key.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "alt") {
            shift |= ssAlt;
        } else if (modifier == "ctrl") {
            shift |= ssCtrl;
        } else if (modifier == "shift") {
            shift |= ssShift;
        } else {
            throw EScriptError("unknown modifier: " + modifier);
        }
        rest = rest.substr(plus + 1);
    }
    if (const auto it = kNamed.find(rest); it != kNamed.end()) return {it->second, shift};
    if (rest.size() == 1 &&
        ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= '0' && rest[0] <= '9'))) {
        // Letters and digits have their upper-case character as key code: "a" gives 65 and "7"
        // gives 55.
        return {static_cast<TKey>(rest[0] >= 'a' ? rest[0] - 'a' + 'A' : rest[0]), shift};
    }
    if (rest.size() >= 2 && rest[0] == 'f') {
        int n = 0;
        const auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
        // Numbers outside 1 to 12, such as "f13", fall through to the error, as does "f5x".
        if (ec == std::errc() && end == rest.data() + rest.size() && n >= 1 && n <= 12) {
            return {static_cast<TKey>(vkF1 + n - 1), shift};
        }
    }
    throw EScriptError("unknown key: " + std::string(name));
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up would be negative
                // there and be escaped as control characters. With it, UTF-8 text passes through
                // unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// The built-ins go in first, so a later addCommand or addCheck under the same name replaces them.
// Their lambdas hold `this` and the driver by reference, so the runner must stay where it is in
// memory and the driver must outlive it.
TScriptRunner::TScriptRunner(THeadlessDriver& driver, std::ostream& out, std::ostream& err)
    : driver_(driver), out_(out), err_(err) {
    addBuiltIns();
    addBuiltInChecks();
}

// Puts `command` under the name and hands back what was there before, so a replacement can still
// call the command it took over. A new name gives back a default-made TCommand.
TScriptRunner::TCommand TScriptRunner::addCommand(std::string name, TCommand command) {
    return std::exchange(commands_[std::move(name)], std::move(command));
}

// Replaces and hands back in the same way as addCommand.
TScriptRunner::TCheck TScriptRunner::addCheck(std::string name, TCheck check) {
    return std::exchange(checks_[std::move(name)], std::move(check));
}

// Entries are kept in the order they are added, which is their order in the JSON. Nothing looks
// for duplicates: a key added twice appears twice.
void TScriptRunner::addStateProvider(std::string key, TStateProvider provider) {
    state_.emplace_back(std::move(key), std::move(provider));
}

std::string TScriptRunner::stateJson() const {
    std::string json = "{";
    for (std::size_t i = 0; i < state_.size(); ++i) {
        if (i > 0) json += ",";
        // Only the key is quoted here. The provider's result goes in as it stands, so it must
        // already be valid JSON; a provider of text has to pass it through jsonString itself.
        json += jsonString(state_[i].first) + ":" + state_[i].second();
    }
    return json + "}";
}

// The part before the first dot names the form, and everything after it is looked up in that form.
// Without a dot the forms are tried in the order of app.forms() and the first match wins, so a
// control name used on two forms needs its form in front. A failed search throws, so callers need
// no null test.
TControl& TScriptRunner::findControl(const std::string& path) const {
    const TApplication& app = driver_.app();
    const auto dot = path.find('.');
    if (dot != std::string::npos) {
        const std::string formName = path.substr(0, dot);
        const TForm* form = app.findForm(formName);
        if (form == nullptr) throw EScriptError("no window " + formName);
        TControl* control = form->findControl(path.substr(dot + 1));
        if (control == nullptr) throw EScriptError("no control " + path);
        return *control;
    }
    for (const TForm* form : app.forms()) {
        if (TControl* control = form->findControl(path)) return *control;
    }
    throw EScriptError("no control " + path);
}

void TScriptRunner::runLine(const std::string& text) {
    const TScriptLine line = splitLine(text);
    // Blank lines and comments do nothing, but run has already counted them, so line numbers in
    // messages match the script.
    if (line.command.empty() || line.command[0] == '#') return;
    const auto it = commands_.find(line.command);
    if (it == commands_.end()) throw EScriptError("unknown command: " + line.command);
    it->second(line);
}

// Writes a line to err_ about an error box that is open after a command; the script goes on. The
// count of opened boxes tells one box from the next, so a box that stays open over several lines
// is announced once. A box that was opened and closed again within one line is not seen here.
void TScriptRunner::reportNewErrorBox(const std::string& where) {
    const TMessageBox* box = driver_.app().openBox();
    const std::uint64_t opened = driver_.app().boxesOpened();
    if (box == nullptr || box->kind != TBoxKind::Error || opened == announcedBoxes_) return;
    announcedBoxes_ = opened;
    err_ << where << ": error box: " << box->text << std::endl;
}

int TScriptRunner::run(std::istream& in, const std::string& sourceName) {
    int number = 0;
    for (std::string text; std::getline(in, text);) {
        ++number;
        const std::string where = sourceName + ":" + std::to_string(number);
        try {
            runLine(text);
        } catch (const std::exception& e) {
            // Output written before the failure goes out first, so the two streams read in the
            // right order when they share a terminal.
            out_.flush();
            err_ << where << ": " << e.what() << " (" << trim(text) << ")" << std::endl;
            return 1;
        }
        out_.flush();
        reportNewErrorBox(where);
    }
    return 0;
}

// A check that does not hold is a normal result here, returned as a sentence. An unknown name
// throws instead, and so do the checks themselves for a malformed line or an unknown control.
std::optional<std::string> TScriptRunner::check(const TScriptLine& line) {
    const auto it = checks_.find(line.command);
    if (it == checks_.end()) throw EScriptError("unknown check: " + line.command);
    return it->second(line);
}

// The commands for input read all their words before they call the driver, so a malformed line
// throws before any input is sent. Capturing `d` by reference binds the driver itself, not this
// local name, so the lambdas can be called after this method has returned.
void TScriptRunner::addBuiltIns() {
    THeadlessDriver& d = driver_;
    addCommand("wait", [&d](const TScriptLine& l) {
        needWords(l, 1, 1, "wait MS");
        const int ms = parseInt(l.words[0], "wait");
        if (ms < 0) throw EScriptError("wait takes a time of 0 ms or more");
        d.runFor(ms);
    });
    addCommand("click", [&d](const TScriptLine& l) {
        needWords(l, 2, 2, "click X Y");
        // Read in a statement of its own because the order in which arguments are evaluated is not
        // fixed. With two bad words, the message thus names x.
        const int x = parseInt(l.words[0], "x");
        d.click(x, parseInt(l.words[1], "y"));
    });
    addCommand("dblclick", [&d](const TScriptLine& l) {
        needWords(l, 2, 2, "dblclick X Y");
        const int x = parseInt(l.words[0], "x");
        d.dblclick(x, parseInt(l.words[1], "y"));
    });
    addCommand("move", [&d](const TScriptLine& l) {
        needWords(l, 2, 2, "move X Y");
        const int x = parseInt(l.words[0], "x");
        d.move(x, parseInt(l.words[1], "y"));
    });
    addCommand("press", [&d](const TScriptLine& l) {
        needWords(l, 2, 3, "press X Y [left|right]");
        const int x = parseInt(l.words[0], "x");
        const int y = parseInt(l.words[1], "y");
        d.press(x, y, parseButton(l, 2));
    });
    addCommand("release", [&d](const TScriptLine& l) {
        needWords(l, 2, 3, "release X Y [left|right]");
        const int x = parseInt(l.words[0], "x");
        const int y = parseInt(l.words[1], "y");
        d.release(x, y, parseButton(l, 2));
    });
    addCommand("type", [&d](const TScriptLine& l) {
        // Taken from the line's text, so spaces between words are typed as written. Those at
        // either end are trimmed away; `key space` sends a space by itself.
        const std::string text = l.restAfter(0);
        if (text.empty()) throw EScriptError("usage: type TEXT");
        d.type(text);
    });
    addCommand("key", [&d](const TScriptLine& l) {
        needWords(l, 1, 2, "key NAME [down|up]");
        const auto [key, shift] = parseKeyName(l.words[0]);
        // A name alone goes to d.key, while down and up send one half each, so that a key can be
        // held over several script lines.
        if (l.words.size() == 1) {
            d.key(key, shift);
        } else if (l.words[1] == "down") {
            d.keyDown(key, shift);
        } else if (l.words[1] == "up") {
            d.keyUp(key, shift);
        } else {
            throw EScriptError("a key goes down or up: " + l.words[1]);
        }
    });
    addCommand("wheel", [&d](const TScriptLine& l) {
        needWords(l, 3, 4, "wheel X Y up|down [NOTCHES]");
        const int x = parseInt(l.words[0], "x");
        const int y = parseInt(l.words[1], "y");
        if (l.words[2] != "up" && l.words[2] != "down")
            throw EScriptError("the wheel turns up or down: " + l.words[2]);
        const int notches = l.words.size() == 4 ? parseInt(l.words[3], "notches") : 1;
        // The direction comes from the word and the count must be positive: "wheel 10 20 down 3"
        // calls d.wheel(10, 20, -3).
        if (notches < 1) throw EScriptError("the wheel turns by 1 notch or more");
        d.wheel(x, y, l.words[2] == "up" ? notches : -notches);
    });
    addCommand("clickon", [this, &d](const TScriptLine& l) {
        needWords(l, 1, 1, "clickon [FORM.]CONTROL");
        TControl& control = findControl(l.words[0]);
        // A control on a hidden window counts as hidden too, even if its own visible() is true.
        if (!control.visible() || !control.form().visible()) {
            throw EScriptError(l.words[0] + " is hidden");
        }
        const TRect r = control.boundsRect();
        // Clicks the middle: bounds from (10, 20) to (50, 40) give (30, 30). The form goes along
        // because the control may belong to a window other than the main one.
        d.click((r.left + r.right) / 2, (r.top + r.bottom) / 2, &control.form());
    });
    addCommand("menu", [&d](const TScriptLine& l) {
        needWords(l, 1, 1, "menu ITEM");
        d.menu(l.words[0]);
    });
    addCommand("answer", [&d](const TScriptLine& l) {
        needWords(l, 1, 1, "answer yes|cancel|ok");
        const std::string& a = l.words[0];
        if (a == "yes") {
            d.answer(TModalResult::Yes);
        } else if (a == "cancel") {
            d.answer(TModalResult::Cancel);
        } else if (a == "ok") {
            d.answer(TModalResult::Ok);
        } else {
            throw EScriptError("an answer is yes, cancel or ok: " + a);
        }
    });
    addCommand("screenshot", [&d](const TScriptLine& l) {
        needWords(l, 1, 2, "screenshot FILE [FORM]");
        d.screenshot(l.words[0], formNamed(d, l, 1));
    });
    addCommand("state", [this](const TScriptLine& l) {
        needWords(l, 0, 0, "state");
        out_ << stateJson() << "\n";
    });
    addCommand("expect", [this, &d](const TScriptLine& l) {
        if (l.words.empty()) throw EScriptError("usage: expect CHECK ...");
        // A frame is compared once, at this line: as a check that `until` repeats,
        // each miss would write its pictures again.
        if (l.words[0] == "frame") {
            // `within N`: at most N pixels may differ, for frames composed by
            // another build of the fonts' rasteriser.
            TScriptLine frame = l;
            std::size_t tolerance = 0;
            const std::size_t n = frame.words.size();
            // The shortest line with a tolerance is "frame FILE within N", hence four words; with
            // three, "within" is taken for the file name. "expect frame title.png within 20" gives
            // a tolerance of 20.
            if (n >= 4 && frame.words[n - 2] == "within") {
                const int within = parseInt(frame.words[n - 1], "within");
                if (within < 0)
                    throw EScriptError("within takes a count of pixels: " + frame.words[n - 1]);
                tolerance = static_cast<std::size_t>(within);
                // Drops the last two words so that the count below and the optional form at word 2
                // are read as if no tolerance had been given.
                frame.words.resize(n - 2);
            }
            needWords(frame, 2, 3, "expect frame FILE [FORM] [within N]");
            if (const auto failure = checkReferenceFrame(d.frame(formNamed(d, frame, 2)),
                                                         frame.words[1], frames_, tolerance))
                throw EScriptError("expectation failed: " + *failure);
            return;
        }
        if (const auto failure = check(shifted(l, 1))) {
            throw EScriptError("expectation failed: " + *failure);
        }
    });
    addCommand("until", [this, &d](const TScriptLine& l) {
        if (l.words.size() < 2) throw EScriptError("usage: until MS CHECK ...");
        const int limit = parseInt(l.words[0], "until");
        const TScriptLine wanted = shifted(l, 2);
        // This first call also throws for a control that does not exist, so until waits for a
        // control to change, not for it to come into being.
        check(wanted);  // an unknown check fails at once, not after the wait
        const bool met = d.runUntil([&] { return !check(wanted).has_value(); }, limit);
        if (!met) {
            throw EScriptError("still not so after " + l.words[0] + " ms: " + *check(wanted));
        }
    });
}

// Every check returns an empty R when it holds and otherwise a sentence on what was found, which
// expect and until put into their own message. The lambdas name R as their return type because
// they return both {} and strings, from which no common type could be deduced.
void TScriptRunner::addBuiltInChecks() {
    THeadlessDriver& d = driver_;
    using R = std::optional<std::string>;
    auto visibility = [this](bool wanted) {
        // `wanted` is captured by value, since it is a parameter that is gone by the time the
        // check runs.
        return [this, wanted](const TScriptLine& l) -> R {
            needWords(l, 1, 1,
                      wanted ? "expect visible [FORM.]CONTROL" : "expect hidden [FORM.]CONTROL");
            const TControl& c = findControl(l.words[0]);
            const bool shown = c.visible() && c.form().visible();
            if (shown == wanted) return {};
            return l.words[0] + (shown ? " is visible" : " is hidden");
        };
    };
    addCheck("visible", visibility(true));
    addCheck("hidden", visibility(false));
    addCheck("caption", [this](const TScriptLine& l) -> R {
        if (l.words.empty()) throw EScriptError("usage: expect caption [FORM.]LABEL TEXT");
        const auto* label = dynamic_cast<const TLabel*>(&findControl(l.words[0]));
        // Thrown, not returned as a mismatch: waiting cannot turn another kind of control into a
        // label, so until gives up at once.
        if (label == nullptr) throw EScriptError(l.words[0] + " is not a label");
        // restAfter(1) skips the check's name and the control, and the rest must match exactly,
        // inner spaces included. With no text after the control, the check asks for an empty
        // caption.
        if (label->caption() == l.restAfter(1)) return {};
        return l.words[0] + " shows \"" + label->caption() + "\"";
    });
    addCheck("text", [this](const TScriptLine& l) -> R {
        if (l.words.empty()) throw EScriptError("usage: expect text [FORM.]EDIT TEXT");
        const auto* edit = dynamic_cast<const TEdit*>(&findControl(l.words[0]));
        if (edit == nullptr) throw EScriptError(l.words[0] + " is not an edit box");
        // Compared as in the caption check: "expect text Main.Name" with nothing after it holds
        // for an empty edit box.
        if (edit->text() == l.restAfter(1)) return {};
        return l.words[0] + " holds \"" + edit->text() + "\"";
    });
    addCheck("focus", [this](const TScriptLine& l) -> R {
        needWords(l, 1, 1, "expect focus [FORM.]CONTROL");
        if (findControl(l.words[0]).focused()) return {};
        return l.words[0] + " does not have the focus";
    });
    auto enabledness = [this, &d](bool wanted) {
        return [this, &d, wanted](const TScriptLine& l) -> R {
            needWords(l, 1, 1, wanted ? "expect enabled NAME" : "expect disabled NAME");
            bool enabled;
            // Menu items are looked up first, so an item hides a control of the same name. Only
            // when no item is found can findControl throw for an unknown name.
            if (const TMenuItem* item = d.findMenuItem(l.words[0])) {
                enabled = item->enabled();
            } else {
                enabled = findControl(l.words[0]).enabled();
            }
            if (enabled == wanted) return {};
            return l.words[0] + (enabled ? " is enabled" : " is disabled");
        };
    };
    addCheck("enabled", enabledness(true));
    addCheck("disabled", enabledness(false));
    auto boxCheck = [&d](TBoxKind kind) {
        return [&d, kind](const TScriptLine& l) -> R {
            const TMessageBox* box = d.app().openBox();
            if (box == nullptr) return std::string("no box is open");
            // The kind is tested before the text, so `expect box` fails on an error box even when
            // the words agree.
            if (box->kind != kind) return "the open box says \"" + box->text + "\"";
            if (box->text == l.restAfter(0)) return {};
            return "the box says \"" + box->text + "\"";
        };
    };
    addCheck("box", boxCheck(TBoxKind::Confirm));
    addCheck("error", boxCheck(TBoxKind::Error));
    addCheck("nobox", [&d](const TScriptLine&) -> R {
        if (const TMessageBox* box = d.app().openBox()) return "a box says \"" + box->text + "\"";
        return {};
    });
    addCheck("hint", [&d](const TScriptLine& l) -> R {
        const auto& hint = d.app().hintWindow();
        if (!hint) return std::string("no hint is showing");
        if (hint->text == l.restAfter(0)) return {};
        return "the hint says \"" + hint->text + "\"";
    });
    addCheck("nohint", [&d](const TScriptLine&) -> R {
        if (const auto& hint = d.app().hintWindow()) return "the hint says \"" + hint->text + "\"";
        return {};
    });
    addCheck("cursor", [&d](const TScriptLine& l) -> R {
        needWords(l, 1, 1, "expect cursor default|arrow|drag|none|N");
        // Compared by name, so a cursor that cursorName can name has to be asked for that way; its
        // number does not match.
        const std::string now = cursorName(d.app().currentCursor());
        if (now == l.words[0]) return {};
        return "the cursor is " + now;
    });
    addCheck("pixel", [&d](const TScriptLine& l) -> R {
        needWords(l, 3, 3, "expect pixel X Y RRGGBB");
        const TForm& form = d.mainForm();
        const TPoint at =
            form.clientToFrame({parseInt(l.words[0], "x"), parseInt(l.words[1], "y")});
        const TColor found = d.frame().canvas().pixel(at.x, at.y);
        if (found == clInvalid) throw EScriptError("the point lies outside the window");
        std::string wanted = l.words[2];
        // Raises only a to f, to match the digits from hexColour: "ff8000" is compared as
        // "FF8000".
        for (char& c : wanted) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        if (hexColour(found) == wanted) return {};
        return "the pixel is " + hexColour(found);
    });
    addCheck("menubar", [&d](const TScriptLine& l) -> R {
        needWords(l, 1, 1, "expect menubar shown|hidden");
        const bool shown = d.mainForm().menuBarHeight() > 0;
        if (shown == (l.words[0] == "shown")) return {};
        return std::string("the menu bar is ") + (shown ? "shown" : "hidden");
    });
    addCheck("closed", [&d](const TScriptLine&) -> R {
        if (d.app().terminated()) return {};
        return std::string("the game is still running");
    });
    addCheck("idle", [&d](const TScriptLine&) -> R {
        const auto deadline = d.app().nextDeadline();
        // Idle means that no deadline is set at all, however far off. The message divides the
        // deadline by 1000 to show milliseconds: 250000 reads as 250 ms.
        if (!deadline) return {};
        return "work is pending at " + std::to_string(*deadline / 1000) + " ms";
    });
}

}  // namespace kiri
