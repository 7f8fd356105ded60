/*
 * Runs waiting closes, then posted work, checking before each item whether the application has
 * paused or ended; what has not run by then stays queued.
 */
#include "platform/driver_queue.h"

#include "platform/application.h"
#include "platform/form.h"

namespace kiri {

bool TDriverQueue::ready(const TApplication& app) const {
    return !app.paused() && (!posted_.empty() || !closes_.empty());
}

void TDriverQueue::run(TApplication& app) {
    while (!app.paused() && !app.terminated() && !closes_.empty()) {
        TForm* form = closes_.front();
        closes_.pop_front();
        if (app.hasForm(form)) form->close();
    }
    while (!app.paused() && !app.terminated() && !posted_.empty()) {
        const std::function<void()> work = std::move(posted_.front());
        // The item leaves the queue before it runs, so work that posts more cannot disturb it.
        posted_.pop_front();
        app.runHandler(TStepSource::Event, work);
    }
}

}  // namespace kiri
