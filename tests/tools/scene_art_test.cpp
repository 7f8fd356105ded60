// Checks on the scene and portrait packs that the build draws from content/art: every
// mask holds the regions its room's rules and pointer arrows look for, in exact palette
// colours and nothing else; portraits compose over any scene without a fringe; the
// animation frames change only their rectangle. Packs not drawn yet are skipped and
// listed, so each room is checked as soon as it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interaction/mask_palette.h"
#include "platform/bitmap.h"
#include "platform/image_pack.h"

namespace kiri {
namespace {

const std::string kData = KIRIMIYA_DATA_DIR "/";
const std::string kArtSources = KIRIMIYA_SOURCE_DIR "/content/art";
const std::string kRegionTable = kArtSources + "/rooms/regions.tsv";
constexpr int kSceneWidth = 480;
constexpr int kSceneHeight = 360;
// Smaller regions are too fiddly to find with the pointer (about 12×12).
constexpr std::size_t kSmallestRegion = 144;

struct TRegion {
    const TMaskColour* colour;
    std::string arrow;  // empty: no arrow
};

struct TSceneRegions {
    int scene;
    std::vector<TRegion> regions;
};

const TMaskColour* paletteEntry(const std::string& name) {
    for (const TMaskColour& entry : kMaskPalette)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string describe(TColor c) {
    if (const TMaskColour* entry = findMaskColour(c)) return std::string(entry->name);
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
    return text;
}

// Reads regions.tsv; a malformed line fails the calling test with its line number.
std::vector<TSceneRegions> readRegionTable() {
    std::ifstream in(kRegionTable);
    EXPECT_TRUE(in) << kRegionTable;
    std::vector<TSceneRegions> table;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TSceneRegions row{};
        if (!(fields >> row.scene) || row.scene <= 0) {
            ADD_FAILURE() << "regions.tsv:" << number << ": no scene number";
            continue;
        }
        for (std::string token; fields >> token;) {
            const auto colon = token.find(':');
            TRegion region{paletteEntry(token.substr(0, colon)),
                           colon == std::string::npos ? "" : token.substr(colon + 1)};
            EXPECT_NE(region.colour, nullptr)
                << "regions.tsv:" << number << ": " << token << " is no palette colour";
            const std::set<std::string> arrows = {"", "left", "up", "right", "down"};
            EXPECT_TRUE(arrows.count(region.arrow))
                << "regions.tsv:" << number << ": unknown arrow in " << token;
            if (region.colour) row.regions.push_back(region);
        }
        table.push_back(row);
    }
    return table;
}

std::vector<TBitmap> readPack(const std::string& name, int entries) {
    std::vector<TBitmap> pictures(static_cast<std::size_t>(entries));
    TImagePackReader reader(kData + name);
    for (TBitmap& picture : pictures) reader.readNext(picture);
    return pictures;
}

bool exists(const std::string& name) {
    return std::filesystem::exists(kData + name);
}

void reportSkipped(const char* what, const std::vector<std::string>& names) {
    if (names.empty()) return;
    std::string list;
    for (const std::string& name : names) list += " " + name;
    std::cout << "[ skipped  ] " << what << " not drawn yet:" << list << "\n";
}

struct TRect {
    int left, top, right, bottom;  // right and bottom exclusive
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The frames of an animation are whole pictures that differ from the still picture
// only inside the rectangle the game cuts from them, and differ from each other there.
void expectFramesChangeOnlyInside(const std::string& name, const TBitmap& still,
                                  const TBitmap& frame1, const TBitmap& frame2, TRect rect) {
    std::size_t outside = 0, changed = 0;
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x) {
            const TColor s = still.canvas().pixel(x, y);
            const TColor a = frame1.canvas().pixel(x, y);
            const TColor b = frame2.canvas().pixel(x, y);
            if (!rect.contains(x, y))
                outside += (a != s) + (b != s);
            else
                changed += a != b;
        }
    EXPECT_EQ(outside, 0u) << name << ": the frames change pixels outside the rectangle";
    EXPECT_GT(changed, 50u) << name << ": the two frames hardly differ";
}

TEST(SceneMasks, RegionTableCoversEachSceneOnce) {
    const auto table = readRegionTable();
    std::set<int> scenes;
    for (const TSceneRegions& row : table) {
        EXPECT_TRUE(scenes.insert(row.scene).second) << "scene " << row.scene << " twice";
        std::set<std::string> names;
        for (const TRegion& region : row.regions)
            EXPECT_TRUE(names.insert(std::string(region.colour->name)).second)
                << "scene " << row.scene << " lists " << region.colour->name << " twice";
    }
    // Every scene pack in the data folder is one the table knows.
    for (const auto& file : std::filesystem::directory_iterator(kData)) {
        const std::string name = file.path().filename().string();
        int n = 0;
        char rest = 0;
        if (std::sscanf(name.c_str(), "pic%d.da%c", &n, &rest) == 2) {
            EXPECT_TRUE(scenes.count(n)) << name << " has no row in regions.tsv";
        }
    }
}

TEST(SceneMasks, HoldTheirRoomsRegionsInPaletteColoursAndNothingElse) {
    std::vector<std::string> skipped;
    for (const TSceneRegions& row : readRegionTable()) {
        const std::string name = "pic" + std::to_string(row.scene) + ".dat";
        if (!exists(name)) {
            skipped.push_back(name);
            continue;
        }
        const auto pictures = readPack(name, 2);
        const TBitmap& mask = pictures[0];
        ASSERT_EQ(mask.width(), kSceneWidth) << name;
        ASSERT_EQ(mask.height(), kSceneHeight) << name;
        ASSERT_EQ(pictures[1].width(), kSceneWidth) << name;
        ASSERT_EQ(pictures[1].height(), kSceneHeight) << name;

        std::map<TColor, std::string> arrows;
        for (const TRegion& region : row.regions) arrows[region.colour->value] = region.arrow;
        std::map<TColor, std::size_t> area;
        std::set<std::pair<TColor, TColor>> touching;
        for (int y = 0; y < kSceneHeight; ++y)
            for (int x = 0; x < kSceneWidth; ++x) {
                const TColor c = mask.canvas().pixel(x, y);
                if (c == clBlack) continue;
                ++area[c];
                const auto here = arrows.find(c);
                if (here == arrows.end() || here->second.empty()) continue;
                // The pointer keeps its first arrow until it crosses a pixel without
                // one, so regions with different arrows need black between them.
                for (const auto& [dx, dy] :
                     {std::pair{1, 0}, std::pair{-1, 1}, std::pair{0, 1}, std::pair{1, 1}}) {
                    if (x + dx < 0 || x + dx >= kSceneWidth || y + dy >= kSceneHeight) continue;
                    const TColor n = mask.canvas().pixel(x + dx, y + dy);
                    const auto there = arrows.find(n);
                    if (n != c && there != arrows.end() && !there->second.empty() &&
                        there->second != here->second)
                        touching.insert({std::min(c, n), std::max(c, n)});
                }
            }
        for (const auto& [colour, pixels] : area) {
            EXPECT_NE(findMaskColour(colour), nullptr)
                << name << ": " << describe(colour) << " is no palette colour";
            if (findMaskColour(colour)) {
                EXPECT_TRUE(arrows.count(colour))
                    << name << ": " << describe(colour) << " is no region of this scene";
            }
        }
        for (const TRegion& region : row.regions) {
            const auto found = area.find(region.colour->value);
            const std::size_t pixels = found == area.end() ? 0 : found->second;
            EXPECT_GE(pixels, kSmallestRegion)
                << name << ": region " << region.colour->name
                << (pixels ? " is too small to click" : " is missing");
        }
        for (const auto& [a, b] : touching)
            ADD_FAILURE() << name << ": " << describe(a) << " and " << describe(b)
                          << " show different arrows and touch";
    }
    reportSkipped("scenes", skipped);
}

// librsvg follows a reference into another file only below the referring file's
// folder, and silently draws nothing where it cannot; the build would not notice
// that file changing either. So every picture carries its own definitions.
TEST(ArtSources, ReferToNothingOutsideThemselves) {
    static const std::regex reference(R"((?:href\s*=\s*["']|url\(\s*)([^"')]*))");
    for (const auto& file : std::filesystem::recursive_directory_iterator(kArtSources)) {
        if (file.path().extension() != ".svg") continue;
        std::ifstream in(file.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference);
             it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1].str();
            EXPECT_TRUE(!target.empty() && target[0] == '#')
                << file.path().lexically_relative(kArtSources).string() << " refers to " << target;
        }
    }
}

TEST(ScenePacks, TheBathFramesChangeOnlyTheSteam) {
    if (!exists("pic6.dat")) GTEST_SKIP() << "pic6.dat not drawn yet";
    const auto p = readPack("pic6.dat", 4);
    expectFramesChangeOnlyInside("pic6.dat", p[1], p[2], p[3], {128, 72, 297, 161});
}

// A portrait is laid over the scene as (scene OR mask) AND figure. Where the mask is
// black the figure must be pure white or it would stain the scene; along the mask's
// edge the figure must not be near white, or a pale seam shows round the figure.
TEST(PortraitPacks, ComposeOverAnySceneWithoutAFringe) {
    const std::map<int, TRect> animated = {{19, {160, 128, 273, 185}}, {25, {184, 152, 305, 217}}};
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(kData)) {
        const std::string name = file.path().filename().string();
        int n = 0;
        char rest = 0;
        if (std::sscanf(name.c_str(), "cha%d.da%c", &n, &rest) != 2) continue;
        ++checked;
        const auto rect = animated.find(n);
        const auto p = readPack(name, rect == animated.end() ? 2 : 4);
        const TBitmap& mask = p[0];
        const TBitmap& figure = p[1];
        ASSERT_EQ(mask.width(), kSceneWidth) << name;
        ASSERT_EQ(mask.height(), kSceneHeight) << name;
        ASSERT_EQ(figure.width(), kSceneWidth) << name;
        ASSERT_EQ(figure.height(), kSceneHeight) << name;
        std::size_t stains = 0, seams = 0, other = 0, inside = 0;
        const auto isWhite = [&](int x, int y) { return mask.canvas().pixel(x, y) == clWhite; };
        for (int y = 0; y < kSceneHeight; ++y)
            for (int x = 0; x < kSceneWidth; ++x) {
                const TColor m = mask.canvas().pixel(x, y);
                const TColor f = figure.canvas().pixel(x, y);
                if (m != clWhite && m != clBlack) ++other;
                if (m == clBlack) {
                    stains += f != clWhite;
                    continue;
                }
                ++inside;
                const bool edge =
                    (x > 0 && !isWhite(x - 1, y)) || (x + 1 < kSceneWidth && !isWhite(x + 1, y)) ||
                    (y > 0 && !isWhite(x, y - 1)) || (y + 1 < kSceneHeight && !isWhite(x, y + 1));
                const bool pale = redOf(f) >= 0xF0 && greenOf(f) >= 0xF0 && blueOf(f) >= 0xF0;
                seams += edge && pale;
            }
        EXPECT_EQ(other, 0u) << name << ": the silhouette is white on black only";
        EXPECT_GT(inside, 2000u) << name << ": the silhouette is all but empty";
        EXPECT_EQ(stains, 0u) << name << ": figure pixels outside the silhouette";
        EXPECT_EQ(seams, 0u) << name << ": near-white pixels along the silhouette's edge";
        if (rect != animated.end()) {
            // The frames are copied straight onto the screen, so the whole rectangle
            // must lie on the figure.
            const TRect r = rect->second;
            std::size_t uncovered = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) uncovered += !isWhite(x, y);
            EXPECT_EQ(uncovered, 0u) << name << ": the animated rectangle leaves the figure";
            expectFramesChangeOnlyInside(name, figure, p[2], p[3], r);
        }
    }
    if (checked == 0) GTEST_SKIP() << "no portrait drawn yet";
}

}  // namespace
}  // namespace kiri
