// Date and time formatting with the platform's pattern letters, for captions such as
// a save slot's "yyyy/mm/dd AM/PMhh:nn:ss".
//
// yyyy, yy: year; mm, m: month (minutes right after an hour); dd, d: day;
// hh, h: hour (12-hour clock when the pattern holds AM/PM, am/pm or a/p); nn, n:
// minutes; ss, s: seconds; AM/PM, am/pm, a/p: the half of the day as written; "/"
// and ":" the date and time separators; text in quotes stands as it is. Letters
// are case-insensitive.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kiri {

constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';

std::string formatDateTime(std::string_view pattern, const TDateTime& when);

}  // namespace kiri
