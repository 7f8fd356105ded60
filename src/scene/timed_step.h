// What the timed sequences before and after play (logo, opening, ending) hand back
// to the engine after one Timer1 tick, and how they load their files.
#pragma once

#include <functional>
#include <string>

namespace kiri {

// The engine's part after a tick: the pause that ends it, the sound it starts, and
// whether the sequence has run to its end.
struct TTimedStep {
    int pauseMs = 0;
    std::string sound;  // a file of the data folder, played without waiting
    bool finished = false;
};

// Runs one file load of a step. A load that fails has been reported once when this
// gives false, and the step goes on without its picture.
using TLoadRunner = std::function<bool(const std::function<void()>& load)>;

}  // namespace kiri
