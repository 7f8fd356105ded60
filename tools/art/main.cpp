// kiri_art: turns the SVG sources of content/art into the game's picture files.
//
//   kiri_art bmp <out.bmp> <WxH> <source>         one 24-bit BMP file
//   kiri_art pack <out.dat> <WxH> <source>...     an image pack, one entry per source
//   kiri_art builtin <out.cpp> <window icon> <item 1> ... <item 18>
//   kiri_art unpack <in.dat> <prefix>             the entries back as <prefix>N.bmp
//
// A source is "file.svg" or "file.svg#layer"; a layer whose id starts with "mask" is
// a hotspot mask and must come out in palette colours only. WxH is the size the game
// uses the picture at; a source of another size is an error.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/picture.h"
#include "platform/bmp_codec.h"
#include "ui/builtin_pictures.h"

namespace {

using namespace kiri;
using namespace kiri::art;

std::vector<std::uint8_t> readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written beside the target and renamed over it, so a failed run leaves no half file
// that a later build would take for finished.
void writeFile(const std::string& name, const void* data, std::size_t size) {
    const std::string temporary = name + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), name.c_str()) != 0)
        throw std::runtime_error("cannot replace " + name);
}

TSize parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w <= 0 ||
        h <= 0)
        throw std::runtime_error("a size is written WxH, not " + text);
    return {w, h};
}

TBitmap renderSized(const std::string& sourceText, TSize size) {
    const TSvgSource source = parseSvgSource(sourceText);
    TBitmap picture = renderPicture(source);
    if (picture.width() != size.cx || picture.height() != size.cy)
        throw std::runtime_error(source.describe() + " is " + std::to_string(picture.width()) +
                                 "x" + std::to_string(picture.height()) + ", the game needs " +
                                 std::to_string(size.cx) + "x" + std::to_string(size.cy));
    return picture;
}

int run(const std::vector<std::string>& args) {
    const std::string& command = args.at(0);
    if (command == "bmp" && args.size() == 4) {
        const auto file = encodeBmp24(renderSized(args[3], parseSize(args[2])));
        writeFile(args[1], file.data(), file.size());
        return 0;
    }
    if (command == "pack" && args.size() >= 4) {
        const TSize size = parseSize(args[2]);
        std::vector<TBitmap> pictures;
        for (std::size_t i = 3; i < args.size(); ++i)
            pictures.push_back(renderSized(args[i], size));
        const auto pack = writeImagePack(pictures);
        writeFile(args[1], pack.data(), pack.size());
        return 0;
    }
    if (command == "builtin" && args.size() == 3 + std::size_t(kItemIconCount)) {
        const TSize side{kBuiltinPictureSide, kBuiltinPictureSide};
        const TBitmap windowIcon = renderSized(args[2], side);
        std::vector<TBitmap> items;
        for (std::size_t i = 3; i < args.size(); ++i) items.push_back(renderSized(args[i], side));
        const std::string source = writeBuiltinPictures(windowIcon, items);
        writeFile(args[1], source.data(), source.size());
        return 0;
    }
    if (command == "unpack" && args.size() == 3) {
        const auto pack = readFile(args[1]);
        std::size_t pos = 0;
        for (int entry = 1; pos < pack.size(); ++entry) {
            if (pack.size() - pos < 4) throw std::runtime_error(args[1] + ": cut short");
            const std::uint32_t length = pack[pos] | pack[pos + 1] << 8 | pack[pos + 2] << 16 |
                                         std::uint32_t(pack[pos + 3]) << 24;
            pos += 4;
            if (length == 0 || length > pack.size() - pos)
                throw std::runtime_error(args[1] + ": entry " + std::to_string(entry) +
                                         " has a bad length");
            writeFile(args[2] + std::to_string(entry) + ".bmp", pack.data() + pos, length);
            pos += length;
        }
        return 0;
    }
    std::cerr << "usage: kiri_art bmp <out.bmp> <WxH> <source>\n"
                 "       kiri_art pack <out.dat> <WxH> <source>...\n"
                 "       kiri_art builtin <out.cpp> <window icon> <item 1> ... <item 18>\n"
                 "       kiri_art unpack <in.dat> <prefix>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.empty()) args.emplace_back();
        return run(args);
    } catch (const std::exception& e) {
        std::cerr << "kiri_art: " << e.what() << "\n";
        return 1;
    }
}
