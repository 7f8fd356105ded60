// kiri_ani: makes an animated cursor from the frame layers of one SVG source.
//
//   kiri_ani <out.ani> <source.svg> <quarter turns> <hotX,hotY> <layer:jiffies>...
//
// The frames are the named layers, in order, each shown for its number of jiffies
// (sixtieths of a second). The picture is turned clockwise by the given number of
// quarter turns, and the hot spot, given for the unturned picture, turns with it, so
// one drawing of an arrow serves all four directions.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ani/ani_writer.h"
#include "art/svg_render.h"

namespace {

using namespace kiri;

int run(const std::vector<std::string>& args) {
    if (args.size() < 5) {
        std::cerr << "usage: kiri_ani <out.ani> <source.svg> <quarter turns> <hotX,hotY> "
                     "<layer:jiffies>...\n";
        return 2;
    }
    const int turns = std::stoi(args[2]);
    ani::TAnimatedCursor cursor;
    if (std::sscanf(args[3].c_str(), "%d,%d", &cursor.hotX, &cursor.hotY) != 2)
        throw std::runtime_error("a hot spot is written X,Y, not " + args[3]);
    for (std::size_t i = 4; i < args.size(); ++i) {
        const auto colon = args[i].rfind(':');
        if (colon == std::string::npos)
            throw std::runtime_error("a frame is written layer:jiffies, not " + args[i]);
        cursor.frames.push_back(art::renderSvg({args[1], args[i].substr(0, colon)}, turns));
        cursor.jiffies.push_back(static_cast<std::uint32_t>(std::stoul(args[i].substr(colon + 1))));
    }
    // Turn the hot spot as the pixels turned: clockwise, (x, y) goes to (N-1-y, x).
    const int side = cursor.frames.front().width;
    for (int t = 0; t < ((turns % 4) + 4) % 4; ++t) {
        const int x = cursor.hotX;
        cursor.hotX = side - 1 - cursor.hotY;
        cursor.hotY = x;
    }

    const std::vector<std::uint8_t> file = ani::writeAni(cursor);
    const std::string temporary = args[0] + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), args[0].c_str()) != 0)
        throw std::runtime_error("cannot replace " + args[0]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "kiri_ani: " << e.what() << "\n";
        return 1;
    }
}
