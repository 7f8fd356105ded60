/*
 * The poster appends work to a queue and starts a timer, whose tick takes the queue, stops the
 * timer and runs what it took.
 */
#include "ui/posted_work.h"

#include "platform/application.h"
#include "platform/form.h"

namespace kiri {

TPostedWork::TPostedWork(TForm& owner) : owner_(owner), timer_(owner, "postedWork") {
    timer_.setEnabled(false);
    timer_.setInterval(1);
    timer_.onTimer = [this](TComponent&) { runAll(); };
}

TPostFn TPostedWork::poster() {
    return [this](std::function<void()> work) {
        work_.push_back(std::move(work));
        timer_.setEnabled(true);
    };
}

void TPostedWork::runAll() {
    // Work posted by these handlers waits for the next tick.
    std::deque<std::function<void()>> due;
    due.swap(work_);
    // Stopped before the handlers run: stopping it afterwards would strand work that one of them
    // posts.
    timer_.setEnabled(false);
    for (const auto& work : due) {
        owner_.application().runHandler(TStepSource::Event, work);
        if (onHandled) onHandled();
    }
}

}  // namespace kiri
