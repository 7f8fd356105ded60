/*
 * Turns the tab-separated response table into entries and problems, and sound entries into C++
 * source. readResponseTable feeds the rows in file order to one TReader, whose groups_ map
 * remembers what earlier rows gave for the same room and verb. finish() has to follow the last
 * row, because it judges each room and verb as a whole. Problems are collected instead of ending
 * the run, so that one run can report several. emitResponseTable then regroups the entries by room
 * and puts the defaults last.
 */
#include "rules/response_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <sstream>
#include <tuple>

#include "interaction/mask_palette.h"
#include "interaction/rule_rooms.h"

namespace kiri {

namespace {

constexpr std::string_view kHeader = "room\tverb\tcolours\tpage\ttoRoom";
// The position plus one is the verb number in the entries and in the generated table: look is 1,
// use is 5. Reordering the names changes those numbers. 0 is left over for an unknown verb.
constexpr std::array<std::string_view, 5> kVerbNames = {"look", "get", "hit", "ask", "use"};

// Succeeds only when the whole field is a number: "12" gives 12, while "12a", " 12" and "+12"
// fail. A minus sign is accepted, so callers check the range themselves. After "12a" value already
// holds 12, so it counts only when the result is true.
bool parseNumber(std::string_view field, int& value) {
    if (field.empty()) return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc{} && end == field.data() + field.size();
}

// Keeps empty parts: two tabs in a row give an empty field, and an empty text gives one empty
// part. The parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the huge count down to the rest of the
        // text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

int verbNumber(std::string_view name) {
    for (std::size_t i = 0; i < kVerbNames.size(); ++i)
        if (kVerbNames[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

// The match is exact because emitResponseTable writes the name unchanged behind "mask::", where it
// must be an identifier.
bool isPaletteName(std::string_view name) {
    return std::any_of(kMaskPalette.begin(), kMaskPalette.end(),
                       [name](const TMaskColour& c) { return c.name == name; });
}

// Gathers entries and problems over one file. Call readLine for the rows in order, then finish
// once, then take the table.
class TReader {
public:
    explicit TReader(std::string_view fileName) : fileName_(fileName) {}

    void problem(int line, const std::string& message) {
        std::ostringstream text;
        text << fileName_ << ':' << line << ": " << message;
        table.problems.push_back(text.str());
    }

    // One data line; its entries go to the table when the line is sound.
    void readLine(int line, std::string_view row) {
        // An empty toRoom still needs the tab before it, or the row has only four fields.
        const std::vector<std::string_view> fields = split(row, '\t');
        if (fields.size() != 5) {
            problem(line, "expected 5 columns (room, verb, colours, page, toRoom), found " +
                              std::to_string(fields.size()));
            return;
        }
        int room = 0;
        if (!parseNumber(fields[0], room) || !hasRuleRoutine(room)) {
            problem(line, "room '" + std::string(fields[0]) + "' is not a room with rules");
            return;
        }
        const int verb = verbNumber(fields[1]);
        if (verb == 0) {
            problem(line,
                    "verb '" + std::string(fields[1]) + "' is not look, get, hit, ask or use");
            return;
        }
        int page = 0;
        if (!parseNumber(fields[3], page) || page < 1 || page > 680) {
            problem(line, "page '" + std::string(fields[3]) + "' is not a page from 1 to 680");
            return;
        }
        int toRoom = 0;
        // An empty toRoom is allowed and must be tested first, because parseNumber refuses empty
        // text.
        if (!fields[4].empty() && (!parseNumber(fields[4], toRoom) || !hasRuleRoutine(toRoom))) {
            problem(line, "toRoom '" + std::string(fields[4]) + "' is not a room with rules");
            return;
        }
        const std::string_view colours = fields[2];
        // Both spellings make a default entry. Whether the spelling suits the other rows of this
        // room and verb can only be told in finish().
        if (colours == "*" || colours == "*other") {
            addDefault(line, room, verb, page, colours == "*");
            return;
        }
        std::vector<std::string_view> names = split(colours, '+');
        // All names are checked before the first is added, so a row with one unknown colour adds
        // no entries. A repeated colour is found later, in addColour, and drops only itself.
        for (std::string_view name : names) {
            if (!isPaletteName(name)) {
                problem(line, "'" + std::string(name) + "' is not a mask colour name");
                return;
            }
        }
        for (std::string_view name : names) addColour(line, room, verb, std::string(name), page);
    }

    // Checks that need the whole file: what "*" and "*other" promise.
    void finish() {
        // The map is ordered, so these problems come by room and then verb, after those of the
        // single rows.
        for (const auto& [key, group] : groups_) {
            const auto& [room, verb] = key;
            const std::string what =
                "room " + std::to_string(room) + " " + std::string(kVerbNames[verb - 1]);
            // Colours without a default are allowed.
            if (group.defaultLine == 0) continue;
            if (group.anyPoint && group.firstColourLine != 0)
                problem(std::max(group.defaultLine, group.firstColourLine),
                        "'*' gives " + what + " one page at every point, but line " +
                            std::to_string(std::min(group.defaultLine, group.firstColourLine)) +
                            " lists a colour too; the default of a verb with colours is '*other'");
            if (!group.anyPoint && group.firstColourLine == 0)
                problem(group.defaultLine,
                        "'*other' of " + what + " has no colours to be other than; write '*'");
        }
    }

    TResponseTable table;

private:
    struct TGroup {
        int defaultLine = 0;
        bool anyPoint = false;
        int firstColourLine = 0;
        std::map<std::string, int> colourLines;
    };

    // The first default of a room and verb stays. A second is reported and dropped, also when one
    // is '*' and the other '*other'.
    void addDefault(int line, int room, int verb, int page, bool anyPoint) {
        TGroup& group = groups_[{room, verb}];
        if (group.defaultLine != 0) {
            problem(line, "room " + std::to_string(room) + " " + std::string(kVerbNames[verb - 1]) +
                              " already has its default page on line " +
                              std::to_string(group.defaultLine));
            return;
        }
        group.defaultLine = line;
        group.anyPoint = anyPoint;
        table.entries.push_back({line, room, verb, {}, page});
    }

    void addColour(int line, int room, int verb, const std::string& colour, int page) {
        TGroup& group = groups_[{room, verb}];
        // emplace leaves an existing colour as it is, so at then points to the earlier row, whose
        // line the message names.
        const auto [at, added] = group.colourLines.emplace(colour, line);
        if (!added) {
            problem(line, colour + " of room " + std::to_string(room) + " " +
                              std::string(kVerbNames[verb - 1]) + " is already given on line " +
                              std::to_string(at->second));
            return;
        }
        if (group.firstColourLine == 0) group.firstColourLine = line;
        table.entries.push_back({line, room, verb, colour, page});
    }

    // Only a view: the caller's file name must outlive the reader.
    std::string_view fileName_;
    std::map<std::tuple<int, int>, TGroup> groups_;
};

}  // namespace

TResponseTable readResponseTable(std::string_view text, std::string_view fileName) {
    TReader reader(fileName);
    // A UTF-8 byte order mark would otherwise become part of the first column name and make the
    // header check fail.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<std::string_view> lines = split(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view row = lines[i];
        if (row.ends_with('\r')) row.remove_suffix(1);
        const int line = static_cast<int>(i) + 1;
        if (line == 1) {
            // A wrong header does not end the reading, so problems in the rows show up in the same
            // run.
            if (row != kHeader)
                reader.problem(line,
                               "the header must be: room, verb, colours, page, toRoom "
                               "separated by tabs");
            continue;
        }
        // The newline at the end of the file leaves one empty row here. Blank rows are skipped but
        // still counted, so the reported lines match the file.
        if (row.empty()) continue;
        reader.readLine(line, row);
    }
    reader.finish();
    // A member of a local object is not moved by a plain return; without std::move the table would
    // be copied.
    return std::move(reader.table);
}

std::string emitResponseTable(const std::vector<TResponseEntry>& entries) {
    std::ostringstream out;
    out << "// Generated by response_compiler from content/scenario/responses.tsv.\n"
           "#include \"interaction/mask_palette.h\"\n"
           "#include \"interaction/plain_responses.h\"\n\n"
           "namespace kiri {\n\nnamespace {\n";
    std::vector<int> rooms;
    // The order of kRuleRooms decides the order of the arrays. Within a room the colours keep
    // their file order, and so do the defaults.
    for (int room : kRuleRooms) {
        std::vector<const TResponseEntry*> own;
        for (const TResponseEntry& e : entries)
            if (e.room == room && !e.colour.empty()) own.push_back(&e);
        // The defaults after every colour entry, as the rules try them.
        for (const TResponseEntry& e : entries)
            if (e.room == room && e.colour.empty()) own.push_back(&e);
        // A room without entries gets no array, since C++ has no empty ones; the generated switch
        // answers it with an empty span.
        if (own.empty()) continue;
        rooms.push_back(room);
        out << "\nconstexpr TPlainResponse kRoom" << room << "[] = {\n";
        for (const TResponseEntry* e : own) {
            out << "    {" << e->verb << ", ";
            if (e->colour.empty())
                out << "true, 0, ";
            else
                out << "false, mask::" << e->colour << ", ";
            out << e->page << "},  // line " << e->line << "\n";
        }
        out << "};\n";
    }
    out << "\n}  // namespace\n\n"
           "std::span<const TPlainResponse> plainResponses(int room) {\n"
           "    switch (room) {\n";
    for (int room : rooms) out << "        case " << room << ": return kRoom" << room << ";\n";
    out << "        default: return {};\n"
           "    }\n"
           "}\n\n"
           "}  // namespace kiri\n";
    return out.str();
}

}  // namespace kiri
