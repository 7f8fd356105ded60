// TDriverQueue: what a driver hands to the game's thread between its steps: work
// posted to it (from the sound device's thread, or from the page), and closes of
// windows that the window system or the page asked for. Both wait, like input,
// while the application pauses, and run in the order they came; a close of a form
// that is gone by then is dropped.
#pragma once

#include <deque>
#include <functional>

namespace kiri {

class TApplication;
class TForm;

class TDriverQueue {
public:
    void post(std::function<void()> work) { posted_.push_back(std::move(work)); }
    void close(TForm* form) { closes_.push_back(form); }
    // Whether something waits that could run now.
    bool ready(const TApplication& app) const;
    // Runs what waits, closes first, until the application pauses or ends.
    void run(TApplication& app);

private:
    std::deque<std::function<void()>> posted_;
    std::deque<TForm*> closes_;
};

}  // namespace kiri
