// The classic desktop's system colours, as fixed values: the toolkit draws one plain
// grey look everywhere, whatever the machine's theme.
#pragma once

#include "platform/types.h"

namespace kiri {

constexpr TColor clBtnFace = rgb(0xC0, 0xC0, 0xC0);
constexpr TColor clBtnHighlight = clWhite;
constexpr TColor clBtnShadow = rgb(0x80, 0x80, 0x80);
constexpr TColor cl3DDkShadow = clBlack;
constexpr TColor clMenu = clBtnFace;
constexpr TColor clMenuText = clBlack;
constexpr TColor clGrayText = rgb(0x80, 0x80, 0x80);
constexpr TColor clHighlight = rgb(0x00, 0x00, 0x80);
constexpr TColor clHighlightText = clWhite;
constexpr TColor clWindow = clWhite;
constexpr TColor clWindowText = clBlack;
constexpr TColor clWindowFrame = clBlack;
// The pale yellow of hint windows.
constexpr TColor clInfoBk = rgb(0xFF, 0xFF, 0xE1);
constexpr TColor clInfoText = clBlack;
constexpr TColor clActiveCaption = rgb(0x00, 0x00, 0x80);
constexpr TColor clCaptionText = clWhite;

}  // namespace kiri
