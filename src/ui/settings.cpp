/*
 * Turns the player's settings into the text of their file and back, and sets or reads a single one
 * by name. It all goes through one table, kFields, whose rows pair a name with a setter that
 * parses text and a getter that writes it, so the file and single changes take the same names and
 * values. Reading runs line by line through the setters into a settings object that is reset to
 * the defaults when a line is refused.
 */
#include "ui/settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

namespace kiri {

namespace {

constexpr std::string_view kSection = "[kirimiya]";
constexpr std::string_view kVersion = "1";

constexpr std::array<std::pair<std::string_view, TTextSpeed>, 4> kSpeeds{{
    {"slow", TTextSpeed::Slow},
    {"normal", TTextSpeed::Normal},
    {"fast", TTextSpeed::Fast},
    {"instant", TTextSpeed::Instant},
}};

std::optional<bool> onOff(std::string_view value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

// A whole number of at most three digits, no sign, within [low, high].
std::optional<int> wholeNumber(std::string_view value, int low, int high) {
    int n = 0;
    if (value.empty() || value.size() > 3) return std::nullopt;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The end must be reached, or "50%" would pass as 50: from_chars stops at the '%' and reports
    // no error.
    if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high)
        return std::nullopt;
    return n;
}

using TSet = bool (*)(TSettings&, std::string_view);
using TGet = std::string (*)(const TSettings&);

// One row of the table. The setter returns false for a value it refuses and then writes nothing.
// Both functions are plain pointers, so their lambdas may capture nothing.
struct TField {
    std::string_view name;
    std::string_view values;  // what the value may be, for messages
    TSet set;
    TGet get;
};

// The member is a template argument because a lambda that captured it could not turn into a
// function pointer.
template <bool TSettings::*member>
constexpr TField switchField(std::string_view name) {
    return {name, "on or off",
            [](TSettings& s, std::string_view v) {
                const auto on = onOff(v);
                if (on) s.*member = *on;
                return on.has_value();
            },
            [](const TSettings& s) { return std::string(s.*member ? "on" : "off"); }};
}

template <int TSettings::*member>
constexpr TField percentField(std::string_view name) {
    return {name, "a whole number from 0 to 100",
            [](TSettings& s, std::string_view v) {
                const auto n = wholeNumber(v, 0, 100);
                if (n) s.*member = *n;
                return n.has_value();
            },
            [](const TSettings& s) { return std::to_string(s.*member); }};
}

// The order here is the order of the lines settingsText writes. A new member of TSettings needs a
// row here to be saved, and lines in TSettingsKeeper::current and apply to take effect.
const std::array<TField, 7> kFields{{
    switchField<&TSettings::music>("music"),
    switchField<&TSettings::effects>("effects"),
    switchField<&TSettings::fullScreen>("fullscreen"),
    {"scale", "auto or 1 to 4",
     [](TSettings& s, std::string_view v) {
         // 0 stands for "auto" inside the program only: the text "0" is refused because numbers
         // start at 1 here, and "5" is above kMaxWindowScale.
         const auto n = v == "auto" ? std::optional<int>(0) : wholeNumber(v, 1, kMaxWindowScale);
         if (n) s.windowScale = *n;
         return n.has_value();
     },
     [](const TSettings& s) {
         return s.windowScale == 0 ? std::string("auto") : std::to_string(s.windowScale);
     }},
    percentField<&TSettings::musicVolume>("musicvolume"),
    percentField<&TSettings::soundVolume>("soundvolume"),
    {"textspeed", "slow, normal, fast or instant",
     [](TSettings& s, std::string_view v) {
         for (const auto& [name, speed] : kSpeeds) {
             if (name != v) continue;
             s.textSpeed = speed;
             return true;
         }
         return false;
     },
     [](const TSettings& s) {
         for (const auto& [name, speed] : kSpeeds)
             if (speed == s.textSpeed) return std::string(name);
         return std::string("normal");
     }},
}};

const TField* fieldNamed(std::string_view name) {
    const auto it = std::find_if(kFields.begin(), kFields.end(),
                                 [name](const TField& f) { return f.name == name; });
    return it == kFields.end() ? nullptr : &*it;
}

// '\r' counts as space, so files with CRLF line ends read the same. For " on\r" the first kept
// character is at 1 and the last at 2, which leaves "on".
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r";
    const std::size_t first = s.find_first_not_of(kSpace);
    // substr throws when it starts at npos, so blank text has to leave here.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The problem with the file's lines, or nothing; fills `settings` as it goes.
std::optional<std::string> readLines(std::string_view text, TSettings& settings) {
    bool inSection = false;
    bool versioned = false;
    std::set<std::string_view> seen;
    int number = 0;
    // Without a further newline, end becomes the text's size, and at then lies one past it and
    // ends the loop. Blank lines and comments are counted too, so a message gives the line number
    // an editor shows.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        ++number;
        const std::string where = "line " + std::to_string(number);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (!inSection) {
            if (line != kSection) return "is not the game's settings file";
            inSection = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return "is damaged at " + where;
        const std::string_view name = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        // Checked before the name is looked up, so a repeated "version" is caught here as well.
        // The set holds views into text, which outlives it.
        if (!seen.insert(name).second) return "names \"" + std::string(name) + "\" twice";
        if (name == "version") {
            if (value != kVersion) return "is of a version the game does not know";
            versioned = true;
            continue;
        }
        // The version has to come first, so that a file of another version is refused before its
        // settings are tried by this version's rules.
        if (!versioned) return "gives no version before its settings";
        const TField* field = fieldNamed(name);
        if (field == nullptr) return "has a setting the game does not know at " + where;
        if (!field->set(settings, value))
            return "says " + std::string(name) + "=" + std::string(value) + " at " + where +
                   ", which should be " + std::string(field->values);
    }
    if (!inSection) return "is empty";
    if (!versioned) return "gives no version";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> setSetting(TSettings& settings, std::string_view name,
                                      std::string_view value) {
    const TField* field = fieldNamed(name);
    if (field == nullptr) return "no setting " + std::string(name);
    if (!field->set(settings, value))
        return std::string(name) + " is " + std::string(field->values) + ", not " +
               std::string(value);
    return std::nullopt;
}

std::optional<std::string> settingText(const TSettings& settings, std::string_view name) {
    const TField* field = fieldNamed(name);
    if (field == nullptr) return std::nullopt;
    return field->get(settings);
}

TSettingsRead readSettings(std::string_view text) {
    TSettingsRead read;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.size() > kMaxSettingsBytes) {
        read.problem = "is too large to be the game's settings";
        return read;
    }
    if (text.find('\0') != std::string_view::npos) {
        read.problem = "holds bytes that are no text";
        return read;
    }
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    read.problem = readLines(text, read.settings);
    // readLines stores good values as it meets them: with music=off on one line and a bad scale on
    // the next, the music would stay off without this reset.
    if (read.problem) read.settings = TSettings{};
    return read;
}

std::string settingsText(const TSettings& settings) {
    std::string text = "# 霧宮館の謎: the player's settings, kept by the game between runs.\n";
    text += std::string(kSection) + "\nversion=" + std::string(kVersion) + "\n";
    for (const TField& f : kFields) text += std::string(f.name) + "=" + f.get(settings) + "\n";
    return text;
}

}  // namespace kiri
