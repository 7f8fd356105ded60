/*
 * Keeps a timer registered with its owner's application from construction to destruction; the
 * application must outlive it.
 */
#include "platform/timer.h"

#include "platform/application.h"
#include "platform/form.h"

namespace kiri {

TTimer::TTimer(TForm& owner, std::string name)
    : TComponent(std::move(name)), application_(&owner.application()) {
    application_->addTimer(this);
    restart();
}

TTimer::~TTimer() {
    application_->removeTimer(this);
}

void TTimer::setEnabled(bool enabled) {
    // Enabling a timer that is already enabled returns here, so its count is not restarted.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) restart();
}

void TTimer::setInterval(int ms) {
    interval_ = ms;
    restart();
}

void TTimer::restart() {
    application_->restartTimer(*this);
}

}  // namespace kiri
