// scenario_compiler OUTPUT.cpp [SOURCE.tsv ...]
//
// Reads the page sources, checks them and writes the C++ source of the story
// tables. Any problem is printed as "file:line: message" and fails the run
// without touching OUTPUT, so a broken source stops the build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tool_files.h"
#include "scenario/scenario_compiler.h"

using kiri::tools::readFile;
using kiri::tools::writeFile;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scenario_compiler OUTPUT.cpp [SOURCE.tsv ...]\n");
        return 2;
    }
    std::vector<std::string> paths(argv + 2, argv + argc);
    // The order of the sources decides which of two definitions of a page counts
    // as the first; sorting keeps that independent of how the files were listed.
    std::sort(paths.begin(), paths.end());

    std::vector<kiri::TPageSource> sources;
    bool readable = true;
    for (const std::string& path : paths) {
        kiri::TPageSource source{path, {}};
        if (!readFile(path, source.content)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            readable = false;
            continue;
        }
        sources.push_back(std::move(source));
    }
    if (!readable) return 1;

    const kiri::TScenarioResult result = kiri::compileScenario(sources);
    for (const kiri::TDiagnostic& problem : result.problems) {
        std::fprintf(stderr, "%s\n", kiri::formatDiagnostic(problem).c_str());
    }
    if (!result.problems.empty()) {
        std::fprintf(stderr, "scenario_compiler: %zu problem(s) in the page sources\n",
                     result.problems.size());
        return 1;
    }
    if (!writeFile(argv[1], kiri::emitStoryTables(result.tables))) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
