/*
 * Walks the pattern once from left to right, taking at each position quoted text, then a half-day
 * marker, then a run of one repeated letter. Two pieces of state link the fields: whether the hour
 * uses the 12-hour clock, and whether the last field was an hour, which turns the next "m" into
 * minutes.
 */
#include "platform/date_format.h"

#include <cctype>
#include <cstdio>

namespace kiri {

namespace {

// `word` must be lower case, since only `text` is folded, and `at` must not exceed the text's
// length or the unsigned subtraction wraps.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return true;
}

// Pads with zeros to at least `digits` places but never shortens: 2024 with 2 digits stays "2024",
// which is why a two-digit year is reduced first.
std::string number(int value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

// How many times the letter at `at` repeats, case-insensitively.
std::size_t runLength(std::string_view pattern, std::size_t at) {
    const int c = std::tolower(static_cast<unsigned char>(pattern[at]));
    std::size_t n = 1;
    while (at + n < pattern.size() &&
           std::tolower(static_cast<unsigned char>(pattern[at + n])) == c) {
        ++n;
    }
    return n;
}

bool hasHalfDay(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (startsWithNoCase(pattern, i, "am/pm") || startsWithNoCase(pattern, i, "a/p")) {
            return true;
        }
    }
    return false;
}

}  // namespace

// For 5 March 2024, 15:07:09, the pattern "yyyy/mm/dd AM/PMhh:nn:ss" gives "2024/03/05
// PM03:07:09".
std::string formatDateTime(std::string_view pattern, const TDateTime& when) {
    // The whole pattern is searched beforehand because the marker may follow the hour, as in
    // "hh:nn am/pm".
    const bool twelveHour = hasHalfDay(pattern);
    const bool morning = when.hour < 12;
    std::string out;
    // Separators, quoted text and half-day markers leave this flag alone, so the "mm" in "hh:mm"
    // is still minutes, while a year, day or second field clears it.
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"' || c == '\'') {
            const std::size_t end = pattern.find(c, i + 1);
            // A quote that is never closed runs to the end of the pattern.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        // The markers are tested before single letters, otherwise the "m" in "am/pm" would be read
        // as a month. The case of the first letter decides the case of the output.
        if (startsWithNoCase(pattern, i, "am/pm")) {
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            out += morning ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (startsWithNoCase(pattern, i, "a/p")) {
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            out += morning ? (upper ? 'A' : 'a') : (upper ? 'P' : 'p');
            i += 3;
            continue;
        }
        const std::size_t n = runLength(pattern, i);
        switch (lower) {
            case 'y':
                out += n <= 2 ? number(when.year % 100, 2) : number(when.year, 4);
                afterHour = false;
                break;
            case 'm':
                out += number(afterHour ? when.minute : when.month, n >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case 'd':
                out += number(when.day, n >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case 'h': {
                int hour = when.hour;
                // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
                if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                out += number(hour, n >= 2 ? 2 : 1);
                afterHour = true;
                break;
            }
            case 'n':
                out += number(when.minute, n >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case 's':
                out += number(when.second, n >= 2 ? 2 : 1);
                afterHour = false;
                break;
            case '/':
                out.append(n, kDateSeparator);
                break;
            case ':':
                out.append(n, kTimeSeparator);
                break;
            default:
                out.append(pattern.substr(i, n));
                break;
        }
        // A letter run is taken whole: "mm" is one field, "hhh" one padded hour.
        i += n;
    }
    return out;
}

}  // namespace kiri
