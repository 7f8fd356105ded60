// TScriptRunner: the headless script language, one command a line, on top of the
// driver. docs/scripting.md describes the language; the game registers its own
// commands, expect checks and state providers here.
//
// A failing line (unknown command, bad arguments, a failed expect, an `until` that
// runs out of time, a driver error) stops the run: the line is named on the error
// stream and run() returns 1. Commands print nothing on success except `state`,
// which prints exactly one line; output is flushed after every command, so another
// program can drive the game through a pipe.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/headless_driver.h"
#include "headless/reference_frame.h"

namespace kiri {

class TControl;

// One line split into its command and the words after it.
struct TScriptLine {
    std::string command;
    std::vector<std::string> words;
    // The text after the first n words, leading spaces removed: for arguments that
    // may hold spaces, such as the text of `type` or of a caption.
    std::string restAfter(std::size_t n) const;

    std::string text;  // the whole line, trimmed
};

// A line that cannot be carried out; the runner names the line and stops.
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TScriptRunner {
public:
    // Carries out the line's command; throws EScriptError (or EHeadlessError).
    using TCommand = std::function<void(const TScriptLine& line)>;
    // Looks at the state after an `expect NAME ...` (the words after the check's
    // name are its arguments): nothing when it holds, else what was found instead.
    using TCheck = std::function<std::optional<std::string>(const TScriptLine& line)>;
    // One member of the `state` object: a JSON value.
    using TStateProvider = std::function<std::string()>;

    TScriptRunner(THeadlessDriver& driver, std::ostream& out, std::ostream& err);

    THeadlessDriver& driver() const { return driver_; }

    // Adding a name that exists replaces its command or check; the one replaced is
    // returned (empty for a new name), so a game can extend a built-in form.
    TCommand addCommand(std::string name, TCommand command);
    TCheck addCheck(std::string name, TCheck check);
    void addStateProvider(std::string key, TStateProvider provider);

    // Runs every line of `in` (one at a time, as they arrive); returns the exit
    // status: 0 when all ran, 1 at the first failing line.
    int run(std::istream& in, const std::string& sourceName);
    // Runs one line; throws on failure.
    void runLine(const std::string& line);
    // The JSON object that `state` prints.
    std::string stateJson() const;

    // Finds "[FORM.]CONTROL" on the named form, or on whichever form holds it.
    TControl& findControl(const std::string& path) const;

    // Where `expect frame` finds its references and writes a frame that differs.
    void setReferenceFrames(TReferenceFrames where) { frames_ = std::move(where); }

private:
    void addBuiltIns();
    void addBuiltInChecks();
    std::optional<std::string> check(const TScriptLine& line);
    void reportNewErrorBox(const std::string& where);

    THeadlessDriver& driver_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, TCommand> commands_;
    std::map<std::string, TCheck> checks_;
    std::vector<std::pair<std::string, TStateProvider>> state_;
    TReferenceFrames frames_;
    std::uint64_t announcedBoxes_ = 0;
};

// Parses a key name of the script language ("enter", "alt+f", "f5", "a"), or throws.
std::pair<TKey, TShiftState> parseKeyName(std::string_view name);
// A JSON string literal for UTF-8 text.
std::string jsonString(std::string_view text);

}  // namespace kiri
