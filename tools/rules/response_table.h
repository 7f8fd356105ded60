// The plain responses of the rooms (content/scenario/responses.tsv): read, checked
// and turned into the C++ source of the table that the room rules read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiri {

// One verb at one colour of a room, or the verb's default (`colour` empty).
struct TResponseEntry {
    int line;
    int room;
    int verb;
    std::string colour;  // a palette name; empty for "*" and "*other"
    int page;
};

struct TResponseTable {
    std::vector<TResponseEntry> entries;  // in the order of the file
    std::vector<std::string> problems;    // "file:line: message", empty when sound
};

// Reads the table from its text. `fileName` names it in the problems.
TResponseTable readResponseTable(std::string_view text, std::string_view fileName);

// The C++ source of plainResponses() for a sound table.
std::string emitResponseTable(const std::vector<TResponseEntry>& entries);

}  // namespace kiri
