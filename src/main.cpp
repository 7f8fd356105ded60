// Entry point. Until the game's window exists this runs a short headless smoke
// start: it draws the game's caption into a frame with the toolkit and writes the
// frame as a BMP beside the program, saying what it did.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bitmap.h"
#include "platform/bmp_codec.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path programDir =
        fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("kirimiya")).parent_path();

    kiri::TBitmap frame(640, 480);
    frame.canvas().brush.color = kiri::clBlack;
    frame.canvas().fillRect({0, 0, 640, 480});
    frame.canvas().font.name = "HG正楷書体-PRO";
    frame.canvas().font.height = 48;
    frame.canvas().font.color = kiri::clWhite;
    frame.canvas().textOut(200, 200, "霧宮館の謎");

    const fs::path out = programDir / "smoke.bmp";
    const auto bytes = kiri::encodeBmp24(frame);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("霧宮館の謎: headless smoke start; drew the title into a 640x480 frame: %s\n",
                out.string().c_str());
    return 0;
}
