// Turns the page sources (UTF-8 text tables, one per part of the mansion) into
// the game's page and message tables, and those into a C++ source for the build.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenario_types.h"

namespace kiri {

// The header line of every page source, column by column.
inline constexpr std::array<std::string_view, 10> kPageSourceColumns = {
    "pageNo", "speaker", "nextPage", "room",  "portrait",
    "music",  "sound",   "voice",    "scene", "text"};

// One page source: the name that problems are reported under, and its bytes.
struct TPageSource {
    std::string name;
    std::string content;
};

// A problem at a line of a source (line 0: the source as a whole).
struct TDiagnostic {
    std::string file;
    int line = 0;
    std::string message;
};

// "file:line: message", as compilers print it so that editors can jump there.
std::string formatDiagnostic(const TDiagnostic& d);

struct TStoryTables {
    std::vector<TPageRecord> pages;        // kPageCount rows
    std::vector<TMessageRecord> messages;  // kPageCount rows
    std::vector<std::string> origins;      // "name:line" of each defined row, else empty
};

struct TScenarioResult {
    TStoryTables tables;
    std::vector<TDiagnostic> problems;  // in source order; the tables are only valid without
};

// Reads and checks every source. Pages that no source defines get a row with only
// pageNo and messageNo set and an empty text.
TScenarioResult compileScenario(const std::vector<TPageSource>& sources);

// The C++ source that defines PageData and Pagemes. Depends only on the tables,
// so the same sources always give the same bytes.
std::string emitStoryTables(const TStoryTables& tables);

}  // namespace kiri
