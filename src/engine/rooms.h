// The rooms of the mansion as the engine knows them: the name a save slot shows
// for a room, and the hub page where a loaded game resumes.
#pragma once

#include <string_view>

namespace kiri {

// The save label of a room id (UTF-8); empty for an id without a name.
std::string_view roomName(int room);

// The hub page of a room id, or 0 for an id without one (the page stays). The
// study's hub depends on whether the knife is held, the basement's on whether the
// captive is free.
int hubPage(int room, bool holdsKnife, bool captiveFreed);

}  // namespace kiri
