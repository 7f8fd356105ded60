/*
 * Turns the page sources into page records, those into tables with one row per page number, and
 * the tables into C++ source. TReader reads the rows of all sources into one list and has
 * checkPageRecord and encodeStoryText judge each row. compileScenario then makes the checks that
 * need all sources together: pages given twice, and nextPage values that lead to no defined page.
 * Both steps report into one problem list, which is sorted by source and line at the end. The
 * tables are filled even when there are problems, so callers must look at the problems before
 * emitting.
 */
#include "scenario/scenario_compiler.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "scenario/scenario_lint.h"

namespace kiri {

namespace {

// A page as read from a source, with where it was written.
struct TSourcePage {
    // Index into the sources given to compileScenario, from which the file name of a report is
    // taken.
    std::size_t source;
    int line;
    TPageRecord record;
    std::string text;  // CP932
};

// Keeps empty parts, so that a row's column count is exact: "a", tab, tab, "b" gives three. The
// result has at least one part, and the parts are views into text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Gives a number only if the whole field is one and fits 32 bits: "-5" is read, while "+5", " 5",
// "5x" and an empty field are not. Ranges are left to checkPageRecord.
std::optional<std::int32_t> parseNumber(std::string_view field) {
    std::int32_t value = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (field.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Spells the separators as "<TAB>", because real tabs would look like spaces in the message.
std::string headerLine() {
    std::string header;
    for (std::string_view column : kPageSourceColumns) {
        if (!header.empty()) header += "<TAB>";
        header += column;
    }
    return header;
}

// Holds references to the sources and to the problem list, so both must outlive it.
// compileScenario calls report() after readAll() too, which puts its own findings into the same
// list.
class TReader {
public:
    TReader(const std::vector<TPageSource>& sources, std::vector<TDiagnostic>& problems)
        : sources_(sources), problems_(problems) {}

    // The pages come in source order and then line order. compileScenario relies on this to tell
    // the first definition of a page from a second.
    std::vector<TSourcePage> readAll() {
        std::vector<TSourcePage> pages;
        for (std::size_t i = 0; i < sources_.size(); ++i) read(i, pages);
        return pages;
    }

    void report(std::size_t source, int line, std::string message) {
        // The name stored here is also the key by which compileScenario sorts the problems, so it
        // must be that of a source.
        problems_.push_back({sources_[source].name, line, std::move(message)});
    }

private:
    void read(std::size_t source, std::vector<TSourcePage>& pages) {
        std::string_view content = sources_[source].content;
        // A byte order mark left in place would become part of the first column name, and the
        // header would not match.
        if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
        std::vector<std::string_view> lines = split(content, '\n');
        // Lines end in LF or CR LF; any other CR is a line break inside a field.
        for (std::string_view& line : lines) {
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        if (lines.empty() ||
            split(lines[0], '\t') != std::vector<std::string_view>(kPageSourceColumns.begin(),
                                                                   kPageSourceColumns.end())) {
            // Without the right header the columns cannot be trusted, so this source is given up
            // after one problem; the others are still read.
            report(source, 1, "a page source must start with the header " + headerLine());
            return;
        }
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Blank lines, such as the one behind the last newline, are skipped but still counted,
            // so that reported lines match the file.
            if (lines[i].empty()) continue;
            readRow(source, static_cast<int>(i + 1), lines[i], pages);
        }
    }

    // A wrong column count or an unreadable number ends the row. Problems with ranges or with the
    // text are only reported, and the page can still be kept.
    void readRow(std::size_t source, int line, std::string_view text,
                 std::vector<TSourcePage>& pages) {
        const std::vector<std::string_view> fields = split(text, '\t');
        if (fields.size() != kPageSourceColumns.size()) {
            report(source, line,
                   "expected " + std::to_string(kPageSourceColumns.size()) +
                       " tab-separated columns, found " + std::to_string(fields.size()) +
                       " (a text must stay on its line and hold no tab)");
            return;
        }
        // Column order of the source; messageNo is not written, it is the page number.
        std::int32_t TPageRecord::*const targets[] = {
            &TPageRecord::pageNo, &TPageRecord::speaker,  &TPageRecord::nextPage,
            &TPageRecord::room,   &TPageRecord::portrait, &TPageRecord::music,
            &TPageRecord::sound,  &TPageRecord::voice,    &TPageRecord::scene};
        TPageRecord record{};
        bool numbersRead = true;
        // The column count was checked above, so the nine targets meet the first nine fields and
        // the text is the last. The loop goes on after a bad number, so that one run names them
        // all.
        for (std::size_t k = 0; k < std::size(targets); ++k) {
            const std::optional<std::int32_t> value = parseNumber(fields[k]);
            if (!value) {
                report(source, line,
                       std::string(kPageSourceColumns[k]) + " '" + std::string(fields[k]) +
                           "' is not a whole number");
                numbersRead = false;
                continue;
            }
            record.*targets[k] = *value;
        }
        // The checks below need a complete record.
        if (!numbersRead) return;
        record.messageNo = record.pageNo;

        for (std::string& problem : checkPageRecord(record)) {
            report(source, line, std::move(problem));
        }
        TStoryText storyText = encodeStoryText(fields.back());
        if (!storyText.problem.empty()) {
            report(source, line, std::move(storyText.problem));
        } else if (record.pageNo == 0 && !storyText.cp932.empty()) {
            report(source, line, "page 0 is the empty page before a game begins: it has no text");
        }
        // A row whose page number is in range still defines its page, even with other
        // faults, so that the pages leading to it are not reported as well.
        if (record.pageNo >= 0 && record.pageNo < kPageCount) {
            // The page number's range matters beyond this row: compileScenario uses it as an index
            // into byPage.
            pages.push_back({source, line, record, std::move(storyText.cp932)});
        }
    }

    const std::vector<TPageSource>& sources_;
    std::vector<TDiagnostic>& problems_;
};

std::string originOf(const TPageSource& source, int line) {
    return std::filesystem::path(source.name).filename().string() + ":" + std::to_string(line);
}

}  // namespace

std::string formatDiagnostic(const TDiagnostic& d) {
    if (d.line <= 0) return d.file + ": " + d.message;
    return d.file + ":" + std::to_string(d.line) + ": " + d.message;
}

TScenarioResult compileScenario(const std::vector<TPageSource>& sources) {
    TScenarioResult result;
    TReader reader(sources, result.problems);
    // byPage points into this vector, so it must not change from here on.
    const std::vector<TSourcePage> read = reader.readAll();

    // The first definition of a page wins; a second is a fault at its own line.
    std::vector<const TSourcePage*> byPage(kPageCount, nullptr);
    for (const TSourcePage& page : read) {
        // A reference to the table's slot, so that the assignment at the end of the loop fills it
        // in.
        const TSourcePage*& first = byPage[static_cast<std::size_t>(page.record.pageNo)];
        if (first) {
            reader.report(page.source, page.line,
                          "page " + std::to_string(page.record.pageNo) +
                              " is given twice (first at " +
                              originOf(sources[first->source], first->line) + ")");
            continue;
        }
        first = &page;
    }
    // This needs a loop of its own, because nextPage may lead to a page that was read later. It
    // covers the repeated definitions as well.
    for (const TSourcePage& page : read) {
        // A nextPage out of range has been reported with the row's other fields.
        const int next = page.record.nextPage;
        // 0 means no next page and needs no definition.
        if (next > 0 && next < kPageCount && !byPage[static_cast<std::size_t>(next)]) {
            reader.report(page.source, page.line,
                          "nextPage " + std::to_string(next) + " is a page that no source defines");
        }
    }

    // Report in source order, whichever check found the problem.
    std::unordered_map<std::string, std::size_t> order;
    // Each problem carries the name of one of these sources, so at() below finds it. If two
    // sources share a name, the first index counts.
    for (std::size_t i = 0; i < sources.size(); ++i) order.emplace(sources[i].name, i);
    // The sort must be stable to keep problems of the same line in the order they were found:
    // fields, then text, then repeated pages, then nextPage.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [&](const TDiagnostic& a, const TDiagnostic& b) {
                         const std::size_t sa = order.at(a.file);
                         const std::size_t sb = order.at(b.file);
                         return sa != sb ? sa < sb : a.line < b.line;
                     });

    TStoryTables& tables = result.tables;
    tables.pages.resize(kPageCount);
    tables.messages.resize(kPageCount);
    tables.origins.resize(kPageCount);
    // Each page number gets its row, defined or not, so that the index in the three tables is the
    // page number.
    for (int n = 0; n < kPageCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        tables.pages[i] = TPageRecord{};
        tables.pages[i].pageNo = n;
        tables.pages[i].messageNo = n;
        tables.messages[i] = TMessageRecord{n, TShortString{0, {}}};
        const TSourcePage* page = byPage[i];
        if (!page) continue;
        tables.pages[i] = page->record;
        TShortString& text = tables.messages[i].text;
        // The length is kept in one byte, where 300 would wrap to 44; the cap prevents that.
        text.length = static_cast<std::uint8_t>(std::min<std::size_t>(page->text.size(), 255));
        std::copy_n(page->text.begin(), text.length, text.bytes.begin());
        tables.origins[i] = originOf(sources[page->source], page->line);
    }
    return result;
}

std::string emitStoryTables(const TStoryTables& tables) {
    std::string out =
        "// Generated by scenario_compiler from the page sources in content/scenario/.\n"
        "// Edit those, not this file.\n"
        "#include \"engine/scenario_types.h\"\n"
        "\n"
        "namespace kiri {\n"
        "\n"
        "// pageNo, messageNo, speaker, nextPage, room, portrait, music, sound, voice, scene\n"
        "constinit const std::array<TPageRecord, kPageCount> PageData = {{\n";
    for (std::size_t i = 0; i < tables.pages.size(); ++i) {
        const TPageRecord& p = tables.pages[i];
        // Ten 32-bit numbers of at most 11 characters plus the punctuation make 135 characters, so
        // the buffer holds the longest row.
        char row[160];
        std::snprintf(row, sizeof row, "    {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d},", p.pageNo,
                      p.messageNo, p.speaker, p.nextPage, p.room, p.portrait, p.music, p.sound,
                      p.voice, p.scene);
        out += row;
        if (!tables.origins[i].empty()) out += "  // " + tables.origins[i];
        out += '\n';
    }
    out +=
        "}};\n"
        "\n"
        "// index, {length, {CP932 bytes}}\n"
        "constinit const std::array<TMessageRecord, kPageCount> Pagemes = {{\n";
    for (std::size_t i = 0; i < tables.messages.size(); ++i) {
        const TMessageRecord& m = tables.messages[i];
        // For page 7 with the bytes 82 A0 the row is "{7, {2, {0x82, 0xA0}}},". Hexadecimal keeps
        // the generated text free of CP932 characters, so its meaning does not hang on the
        // encoding the compiler assumes.
        out += "    {" + std::to_string(m.index) + ", {" + std::to_string(m.text.length) + ", {";
        // Only the bytes in use are written; the language sets the rest of the array to zero.
        for (int k = 0; k < m.text.length; ++k) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "%s0x%02X", k ? ", " : "", m.text.bytes[k]);
            out += byte;
        }
        out += "}}},";
        if (!tables.origins[i].empty()) out += "  // " + tables.origins[i];
        out += '\n';
    }
    out +=
        "}};\n"
        "\n"
        "}  // namespace kiri\n";
    return out;
}

}  // namespace kiri
