// Writes the fuzzers' starting corpus into DIR/bmp_decode, DIR/image_pack and
// DIR/ani_cursor: files from our encoder and every hand-built variant the codec's
// tests check, and good cursor files of every depth.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ani_fixtures.h"
#include "platform/bmp_codec.h"
#include "platform/bmp_fixtures.h"

namespace {

namespace fs = std::filesystem;
using kiri::fixtures::TBytes;

void writeFile(const fs::path& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TBytes encodedGradient(int width, int height) {
    kiri::TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * 3; ++i)
            b.scanLine(y)[i] = static_cast<std::uint8_t>(i * 9 + y * 31);
    return kiri::encodeBmp24(b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const fs::path bmpDir = fs::path(argv[1]) / "bmp_decode";
    const fs::path packDir = fs::path(argv[1]) / "image_pack";
    fs::create_directories(bmpDir);
    fs::create_directories(packDir);

    std::vector<TBytes> files = {encodedGradient(1, 1), encodedGradient(3, 2),
                                 encodedGradient(16, 8)};
    for (const auto& v : kiri::fixtures::bmpVariants()) files.push_back(buildBmp(v.recipe));

    TBytes everything;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TBytes entry = kiri::fixtures::packEntry(files[i]);
        writeFile(bmpDir / ("seed" + std::to_string(i) + ".bmp"), files[i]);
        writeFile(packDir / ("seed" + std::to_string(i) + ".dat"), entry);
        everything.insert(everything.end(), entry.begin(), entry.end());
    }
    writeFile(packDir / "all.dat", everything);

    const fs::path aniDir = fs::path(argv[1]) / "ani_cursor";
    fs::create_directories(aniDir);
    const std::vector<TBytes> cursors = kiri::ani_fixtures::seedCursors();
    for (std::size_t i = 0; i < cursors.size(); ++i)
        writeFile(aniDir / ("seed" + std::to_string(i) + ".ani"), cursors[i]);
    return 0;
}
