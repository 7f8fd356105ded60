// response_compiler RESPONSES.tsv OUTPUT.cpp
//
// Reads the rooms' plain responses, checks them and writes the C++ source of the
// table that the room rules read. Any problem is printed as "file:line: message"
// and fails the run without touching OUTPUT, so a broken table stops the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "rules/response_table.h"

namespace {

bool readFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    content = std::move(bytes).str();
    return !in.bad();
}

// Written beside the target and renamed over it, so that an interrupted run never
// leaves half a file that the build would take as up to date.
bool writeFile(const std::filesystem::path& path, const std::string& content) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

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
