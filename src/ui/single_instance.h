// One copy of the game at a time: a second start finds the first one's lock and
// ends without a word, leaving the running game alone.
#pragma once

#include <string>

namespace kiri {

class TSingleInstance {
public:
    // Takes the lock named after the window class in `lockDir` (the user's runtime
    // folder when empty).
    explicit TSingleInstance(const std::string& lockDir = {});
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // False only when another copy holds the lock; a folder where no lock can be
    // made does not keep the game from starting.
    bool alone() const { return alone_; }

private:
    int fd_ = -1;
    bool alone_ = true;
};

}  // namespace kiri
