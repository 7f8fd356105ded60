// Entry point. `--headless --script FILE|-` runs the game on a virtual clock under a
// script (docs/scripting.md); `--data DIR` replaces the data folder beside the
// program. Until the windowed driver exists, a plain start runs a short smoke start:
// it draws the game's caption into a frame and writes it as a BMP beside the program.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "headless/headless_session.h"
#include "platform/bitmap.h"
#include "platform/bmp_codec.h"

namespace {

constexpr const char* kUsage =
    "usage: kirimiya [--data DIR]\n"
    "       kirimiya --headless --script FILE|- [--data DIR]\n";

int smokeStart(const std::filesystem::path& programDir) {
    kiri::TBitmap frame(640, 480);
    frame.canvas().brush.color = kiri::clBlack;
    frame.canvas().fillRect({0, 0, 640, 480});
    frame.canvas().font.name = "HG正楷書体-PRO";
    frame.canvas().font.height = 48;
    frame.canvas().font.color = kiri::clWhite;
    frame.canvas().textOut(200, 200, "霧宮館の謎");

    const std::filesystem::path out = programDir / "smoke.bmp";
    const auto bytes = kiri::encodeBmp24(frame);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::printf("霧宮館の謎: headless smoke start; drew the title into a 640x480 frame: %s\n",
                out.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path programDir =
        fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("kirimiya")).parent_path();

    bool headless = false;
    kiri::THeadlessOptions options;
    options.dataDir = (programDir / "data").string();
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--script") == 0 && hasValue) {
            options.script = argv[++i];
        } else if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            options.dataDir = argv[++i];
        } else {
            std::cerr << "kirimiya: unknown or incomplete option " << argv[i] << "\n" << kUsage;
            return 2;
        }
    }
    if (headless != !options.script.empty()) {
        std::cerr << "kirimiya: --headless and --script go together\n" << kUsage;
        return 2;
    }
    if (headless) return kiri::runHeadless(options, std::cin, std::cout, std::cerr);
    return smokeStart(programDir);
}
