// Virtual key codes, numbered as the game's key handlers expect them (Enter is 13).
#pragma once

#include <cstdint>

namespace kiri {

using TKey = std::uint16_t;

constexpr TKey vkBack = 8;
constexpr TKey vkTab = 9;
constexpr TKey vkReturn = 13;
constexpr TKey vkShift = 16;
constexpr TKey vkControl = 17;
constexpr TKey vkMenu = 18;  // Alt
constexpr TKey vkEscape = 27;
constexpr TKey vkSpace = 32;
constexpr TKey vkPrior = 33;
constexpr TKey vkNext = 34;
constexpr TKey vkEnd = 35;
constexpr TKey vkHome = 36;
constexpr TKey vkLeft = 37;
constexpr TKey vkUp = 38;
constexpr TKey vkRight = 39;
constexpr TKey vkDown = 40;
constexpr TKey vkInsert = 45;
constexpr TKey vkDelete = 46;
// Digits and letters are their upper-case ASCII codes: '0'..'9', 'A'..'Z'.
constexpr TKey vkF1 = 112;  // vkF1 + n - 1 is Fn, up to F12

}  // namespace kiri
