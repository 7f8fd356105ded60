// The action the player has chosen on the panel, as the click routine and the
// room rules read it. The value is a plain int because the panel, the drag and the
// rules all write it; no other value ever occurs.
#pragma once

namespace kiri {

inline constexpr int vbNone = 0;  // nothing chosen: clicks on the scene choose nothing
inline constexpr int vbLook = 1;
inline constexpr int vbGet = 2;
inline constexpr int vbHit = 3;  // also knock and push a button
inline constexpr int vbAsk = 4;
inline constexpr int vbUse = 5;  // the dragged inventory item

}  // namespace kiri
