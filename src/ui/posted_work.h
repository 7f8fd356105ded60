// TPostedWork: work handed to the game's thread (the music player's completion
// notices) runs here on the next tick of the loop, in the order posted, each item
// through the catch site like any event. The loop ticks for it only while work
// waits. Game thread only: a driver whose backend reports from another thread
// hands the report over to the game's thread before posting it.
#pragma once

#include <deque>
#include <functional>

#include "platform/media_player.h"
#include "platform/timer.h"

namespace kiri {

class TForm;

class TPostedWork {
public:
    explicit TPostedWork(TForm& owner);

    TPostFn poster();
    // Called after every handler of the posted work.
    std::function<void()> onHandled;

private:
    void runAll();

    TForm& owner_;
    TTimer timer_;
    std::deque<std::function<void()>> work_;
};

}  // namespace kiri
