/*
 * Turns a key press into a game action by one linear search of a table, taking the first row whose
 * key and modifiers both match.
 */
#include "ui/game_keys.h"

namespace kiri {

namespace {

struct TKeyRow {
    TKey key;
    TShiftState shift;
    TGameKey action;
};

constexpr TKey vkF(int n) {
    return static_cast<TKey>(vkF1 + n - 1);
}

constexpr TKeyRow kGameKeys[] = {
    {vkReturn, 0, TGameKey::Advance},        {vkSpace, 0, TGameKey::Advance},
    {vkReturn, ssAlt, TGameKey::FullScreen}, {vkF(11), 0, TGameKey::FullScreen},
    {vkF(5), 0, TGameKey::QuickSave},        {vkF(9), 0, TGameKey::QuickLoad},
    {vkF(12), 0, TGameKey::Screenshot},      {vkTab, 0, TGameKey::Hotspots},
    {vkEscape, 0, TGameKey::Close},
};

}  // namespace

TGameKey gameKeyOf(TKey key, TShiftState shift) {
    // Other shift-state bits are dropped so they cannot spoil the match; Ctrl+F5 still fails, as
    // its row wants 0.
    const TShiftState modifiers = shift & (ssShift | ssAlt | ssCtrl);
    for (const TKeyRow& row : kGameKeys)
        if (row.key == key && row.shift == modifiers) return row.action;
    return TGameKey::None;
}

}  // namespace kiri
