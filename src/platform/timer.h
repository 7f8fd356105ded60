// TTimer: calls its handler at most once per tick of the application loop, on the
// first tick at least `interval` ms after it was started or last fired. The game's
// 1 ms timer therefore fires on every tick, as the original's did on every system
// timer tick.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/component.h"

namespace kiri {

class TForm;
class TApplication;

class TTimer : public TComponent {
public:
    TTimer(TForm& owner, std::string name);
    ~TTimer() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int interval() const { return interval_; }
    // Restarts the count; 0 stops the timer.
    void setInterval(int ms);

    TNotifyEvent onTimer;

    // Enabled, with a non-zero interval and a handler: the loop has to tick for it.
    bool running() const { return enabled_ && interval_ > 0 && onTimer != nullptr; }

private:
    friend class TApplication;
    void restart();

    TApplication* application_;
    bool enabled_ = true;
    int interval_ = 1000;
    TMicros due_ = 0;
};

}  // namespace kiri
