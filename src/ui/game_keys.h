// The keys of the main window beyond what its controls take: what each key does
// when it reaches the window itself, that is while no control has the focus (a
// code box that has it takes every key). One table, looked up with the modifiers
// held exactly as they are listed.
#pragma once

#include "platform/input_event.h"

namespace kiri {

enum class TGameKey {
    None,
    Advance,     // Enter, Space: as a click on the scene while a text types or waits
    FullScreen,  // Alt+Enter, F11: window or full screen, whichever is not showing
    QuickSave,   // F5
    QuickLoad,   // F9
    Screenshot,  // F12
    Hotspots,    // Tab, held: the hotspot hint
    Close,       // Escape: the log, or the slot dialog
};

TGameKey gameKeyOf(TKey key, TShiftState shift);

}  // namespace kiri
