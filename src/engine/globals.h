// The engine globals of the game, one struct per subsystem (the scene's own is in
// scene/scene_globals.h). The main window owns one instance of each; nothing else
// keeps game state. The values here are the start values that the window's
// creation gives them again.
#pragma once

#include <array>
#include <string>

#include "platform/bitmap.h"
#include "platform/types.h"
#include "scene/scene_globals.h"

namespace kiri {

// The story engine: the phase machine, the message strip and the wait icon.
struct TStoryGlobals {
    int phase = 19;
    int wipeStep = 1;  // stripe width of the running blinds wipe, 1 to 11
    // The item (TItem) whose icon the next scene change reveals, or a TSkipWipe;
    // anything but 0 skips that change's wipe to black.
    int pendingItem = 0;
    // currentPage as the player's last action in a room found it; the scene value
    // 99 goes back to it.
    int savedPage = 0;
    // Name tags of speakers 1-5 (index 0 unused), always drawn in white.
    std::array<std::string, 6> speakerTags{"",         "【みお】", "【葉月】",
                                           "【正隆】", "【？？】", "【？？】"};
    int textLeft = 5;
    int textTop = 5;
    int penX = 5;
    int penY = 5;
    int messageTop = 5;  // y of the first line of the current text
    int typePos = 1;     // byte of the text typed next, from 1
    int fontSize = 13;   // points; also sets the pen steps
    int lineBytes = 52;  // bytes of text a strip line holds
    int messageLength = 0;
    int lineColumn = 0;
    int lineCount = 0;
    int lineIndex = 0;
    std::string textPiece;  // CP932 bytes last drawn: one character, or one line
    std::array<TBitmap, 3> waitIcons;
    int waitFrame = 0;
    int waitIconX = 0;
    int waitIconY = 0;
};

// Player interaction: the chosen action and the last probe point.
struct TInteractionGlobals {
    std::array<int, 4> sequenceCounters{};
    int closeUpShown = 0;
    int verb = 0;
    int clickX = 0;
    int clickY = 0;
    int draggedItem = 0;  // the item of the icon last picked up
};

// Display mode: 1 while the game fills the screen.
struct TDisplayGlobals {
    int fullScreen = 0;
};

}  // namespace kiri
