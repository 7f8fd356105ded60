// The plain grey look of the classic desktop, as the compositor draws it: raised
// and sunken edges, captions with an underlined mnemonic, disabled text and the
// submenu arrow.
#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiri {

// A push button's edge: white and black outside, face and grey inside.
void drawButtonEdge(TBitmap& target, const TRect& r, const TRect& clip);
// A pushed button: a black frame with a grey one inside.
void drawPushedButtonEdge(TBitmap& target, const TRect& r, const TRect& clip);
// The two-pixel raised edge of windows, drop-downs and boxes.
void drawRaisedEdge(TBitmap& target, const TRect& r, const TRect& clip);
// A one-pixel sunken edge, as around an open item of the menu bar.
void drawThinSunkenEdge(TBitmap& target, const TRect& r, const TRect& clip);
void drawFrame(TBitmap& target, const TRect& r, TColor color, const TRect& clip);

enum class TTextState { Normal, Disabled };

// A caption with its mnemonic underlined, its cell's top-left at (x, y). Disabled
// text is grey with a white shadow, the etched look of the classic desktop.
void drawCaption(TBitmap& target, const TRect& clip, int x, int y, std::string_view caption,
                 const TFont& font, TTextState state, TBitmap& scratch);
// Width and height of a caption as drawCaption shows it.
TSize captionExtent(std::string_view caption, const TFont& font);

// A small right-pointing triangle centred on `centre`.
void drawSubmenuArrow(TBitmap& target, TPoint centre, TColor color, const TRect& clip);

}  // namespace kiri
