// The colours of the hotspot masks. A mask is painted in flat colours from this
// table on black, and the room rules and the pointer arrows compare the pixel under
// the pointer with these values exactly, so a mask must read back as these bytes
// and nothing in between. The content tools snap every rendered mask to this table.
#pragma once

#include <array>
#include <string_view>

#include "platform/types.h"

namespace kiri {

namespace mask {

// The ramps step through eight levels; the last step is 0xE0, not 0xDF.
inline constexpr std::array<unsigned, 8> kLevels = {0x00, 0x1F, 0x3F, 0x5F, 0x7F, 0x9F, 0xBF, 0xE0};

inline constexpr TColor red0 = 0x0000FF;
inline constexpr TColor red1 = 0x1F1FFF;
inline constexpr TColor red2 = 0x3F3FFF;
inline constexpr TColor red3 = 0x5F5FFF;
inline constexpr TColor red4 = 0x7F7FFF;
inline constexpr TColor red5 = 0x9F9FFF;
inline constexpr TColor red6 = 0xBFBFFF;
inline constexpr TColor red7 = 0xE0E0FF;

inline constexpr TColor blue0 = 0xFF0000;
inline constexpr TColor blue1 = 0xFF1F1F;
inline constexpr TColor blue2 = 0xFF3F3F;
inline constexpr TColor blue3 = 0xFF5F5F;
inline constexpr TColor blue4 = 0xFF7F7F;
inline constexpr TColor blue5 = 0xFF9F9F;
inline constexpr TColor blue6 = 0xFFBFBF;
inline constexpr TColor blue7 = 0xFFE0E0;

inline constexpr TColor green0 = 0x00FF00;
inline constexpr TColor green3 = 0x5FFF5F;
inline constexpr TColor green4 = 0x7FFF7F;
inline constexpr TColor green5 = 0x9FFF9F;

inline constexpr TColor yellow = 0x00FFFF;
inline constexpr TColor cyan = 0xFFFF00;
inline constexpr TColor magenta = 0xFF00FF;
inline constexpr TColor yellow4 = 0x7FFFFF;
inline constexpr TColor magenta4 = 0xFF7FFF;
inline constexpr TColor white = 0xFFFFFF;

inline constexpr TColor darkRed = 0x00007F;
inline constexpr TColor darkGreen = 0x007F00;
inline constexpr TColor darkBlue = 0x7F0000;
inline constexpr TColor dimRed = 0x00005F;
inline constexpr TColor dimGreen = 0x005F00;
inline constexpr TColor dimBlue = 0x5F0000;

inline constexpr TColor mauve = 0x5F3F7F;
inline constexpr TColor slate = 0x7F5F5F;
inline constexpr TColor rose = 0x7F5FFF;

}  // namespace mask

struct TMaskColour {
    std::string_view name;
    TColor value;
};

// Every colour a mask region may have, by name. Black is no region and is not listed.
inline constexpr std::array<TMaskColour, 35> kMaskPalette = {{
    {"red0", mask::red0},           {"red1", mask::red1},         {"red2", mask::red2},
    {"red3", mask::red3},           {"red4", mask::red4},         {"red5", mask::red5},
    {"red6", mask::red6},           {"red7", mask::red7},         {"blue0", mask::blue0},
    {"blue1", mask::blue1},         {"blue2", mask::blue2},       {"blue3", mask::blue3},
    {"blue4", mask::blue4},         {"blue5", mask::blue5},       {"blue6", mask::blue6},
    {"blue7", mask::blue7},         {"green0", mask::green0},     {"green3", mask::green3},
    {"green4", mask::green4},       {"green5", mask::green5},     {"yellow", mask::yellow},
    {"cyan", mask::cyan},           {"magenta", mask::magenta},   {"yellow4", mask::yellow4},
    {"magenta4", mask::magenta4},   {"white", mask::white},       {"darkRed", mask::darkRed},
    {"darkGreen", mask::darkGreen}, {"darkBlue", mask::darkBlue}, {"dimRed", mask::dimRed},
    {"dimGreen", mask::dimGreen},   {"dimBlue", mask::dimBlue},   {"mauve", mask::mauve},
    {"slate", mask::slate},         {"rose", mask::rose},
}};

// The palette entry with this exact value, or nullptr (black and every other colour).
constexpr const TMaskColour* findMaskColour(TColor c) {
    for (const TMaskColour& entry : kMaskPalette)
        if (entry.value == c) return &entry;
    return nullptr;
}

}  // namespace kiri
