// One copy of the game per user: the first copy holds a lock on a file in the
// user's runtime folder for as long as it runs, and a second start finds it held.
// The lock goes with the process, however it ends. The headless driver never
// takes it, so tests and scripts run beside each other and beside a playing game.
#pragma once

#include <string>

namespace kiri {

// $XDG_RUNTIME_DIR/kirimiya.lock, or /tmp/kirimiya-<uid>.lock where the runtime
// folder is not set.
std::string singleInstanceLockFile();

// Takes the lock on lockFile and keeps it until the process ends. False when
// another copy holds it. A lock file that cannot be opened at all proves nothing
// about another copy: the game then runs, and this returns true.
bool acquireSingleInstance(const std::string& lockFile = singleInstanceLockFile());

}  // namespace kiri
