// response_compiler RESPONSES.tsv OUTPUT.cpp
//
// Reads the rooms' plain responses, checks them and writes the C++ source of the
// table that the room rules read. Any problem is printed as "file:line: message"
// and fails the run without touching OUTPUT, so a broken table stops the build.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/tool_files.h"
#include "rules/response_table.h"

using kiri::tools::readFile;
using kiri::tools::writeFile;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: response_compiler RESPONSES.tsv OUTPUT.cpp\n");
        return 2;
    }
    const std::string source = argv[1];
    std::string text;
    if (!readFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return 1;
    }
    const kiri::TResponseTable table = kiri::readResponseTable(text, source);
    for (const std::string& problem : table.problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!table.problems.empty()) return 1;
    if (!writeFile(argv[2], kiri::emitResponseTable(table.entries))) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
