// Writes the fuzzers' starting corpus into DIR/bmp_decode, DIR/image_pack,
// DIR/ani_cursor, DIR/save_file, DIR/save_index, DIR/settings and DIR/read_pages:
// files from our encoder and every hand-built variant the codec's tests check,
// good cursor files of every depth, slot files and indexes as our saves write
// them, and the player's settings and read pages as the game keeps them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ani_fixtures.h"
#include "platform/bmp_codec.h"
#include "platform/bmp_fixtures.h"
#include "save/save_file.h"
#include "save/save_index.h"
#include "ui/settings.h"

namespace {

namespace fs = std::filesystem;
using kiri::fixtures::TBytes;

void writeFile(const fs::path& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Slot files: a new game, one far into the story with every kind of number, and
// the same with the line ends of other systems.
void writeSaveSeeds(const fs::path& dir) {
    fs::create_directories(dir);
    kiri::TSavedValues start{};
    start.back() = 16;
    kiri::TSavedValues late{};
    for (std::size_t i = 0; i < late.size(); ++i) late[i] = static_cast<std::int32_t>(i % 3);
    late[4] = -1;
    late.back() = 491;
    writeFile(dir / "start.cnt", kiri::encodeSaveFile(start));
    const std::string lateFile = kiri::encodeSaveFile(late);
    writeFile(dir / "late.cnt", lateFile);
    for (const auto& [name, end] :
         {std::pair{"late-lf.cnt", "\n"}, std::pair{"late-cr.cnt", "\r"}}) {
        std::string other;
        for (const char c : lateFile)
            if (c != '\n') other += c == '\r' ? std::string(end) : std::string(1, c);
        writeFile(dir / name, other);
    }
}

// Indexes: the first save's, all three slots saved, and one with a line that is
// not CP932.
void writeIndexSeeds(const fs::path& dir) {
    fs::create_directories(dir);
    const std::string none(kiri::kNoSaveData);
    const std::string study = kiri::slotCaption({2005, 3, 14, 15, 7, 9}, "書斎");
    const std::string basement = kiri::slotCaption({2005, 3, 15, 0, 30, 0}, "地下室");
    writeFile(dir / "first.cnt", kiri::encodeSaveIndex({none, study, none}));
    writeFile(dir / "full.cnt", kiri::encodeSaveIndex({study, basement, study}));
    writeFile(dir / "damaged.cnt", kiri::encodeSaveIndex({study, "", none}) + "\x82");
}

// Settings: the defaults, every one changed, and one edited by hand; read pages:
// none, a few, and every page.
void writeSettingsSeeds(const fs::path& settingsDir, const fs::path& pagesDir) {
    fs::create_directories(settingsDir);
    fs::create_directories(pagesDir);
    kiri::TSettings changed;
    changed.music = false;
    changed.fullScreen = true;
    changed.windowScale = 2;
    changed.musicVolume = 25;
    changed.textSpeed = kiri::TTextSpeed::Instant;
    writeFile(settingsDir / "defaults.ini", kiri::settingsText({}));
    writeFile(settingsDir / "changed.ini", kiri::settingsText(changed));
    writeFile(settingsDir / "edited.ini",
              std::string("\xEF\xBB\xBF# mine\r\n[kirimiya]\r\nversion = 1\r\nscale=auto\r\n"));
    kiri::TReadPages some;
    kiri::TReadPages all;
    for (int page = 0; page < kiri::kPageCount; ++page) {
        all.mark(page);
        if (page % 37 == 16) some.mark(page);
    }
    writeFile(pagesDir / "none.dat", kiri::TReadPages{}.bytes());
    writeFile(pagesDir / "some.dat", some.bytes());
    writeFile(pagesDir / "all.dat", all.bytes());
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

    writeSaveSeeds(fs::path(argv[1]) / "save_file");
    writeIndexSeeds(fs::path(argv[1]) / "save_index");
    writeSettingsSeeds(fs::path(argv[1]) / "settings", fs::path(argv[1]) / "read_pages");
    return 0;
}
