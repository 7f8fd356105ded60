/*
 * Carries closures to the game's thread inside SDL user events, and sends music end reports the
 * same way. The function from poster() puts the work on the heap and pushes it; take claims it
 * back from the event and returns it to be run. TGameThreadMusic posts each end report with the
 * generation that setEndHandler gave its handler.
 */
#include "frontend/sdl/sdl_posting.h"

#include <stdexcept>
#include <string>

namespace kiri {

TSdlPoster::TSdlPoster()
    : type_(SDL_RegisterEvents(1)), alive_(std::make_shared<std::atomic<bool>>(true)) {
    if (type_ == static_cast<Uint32>(-1)) throw std::runtime_error("no SDL event type is left");
}

TSdlPoster::~TSdlPoster() {
    *alive_ = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, type_, type_) == 1) take(event);
}

TPostFn TSdlPoster::poster() const {
    return [type = type_,
            alive = std::weak_ptr<std::atomic<bool>>(alive_)](std::function<void()> work) {
        const auto living = alive.lock();
        if (!living || !*living) return;
        SDL_Event event{};
        event.type = type;
        event.user.data1 = new std::function<void()>(std::move(work));
        // An event that was not queued will not reach take, so the work is still owned here.
        if (SDL_PushEvent(&event) != 1)
            delete static_cast<std::function<void()>*>(event.user.data1);
    };
}

std::function<void()> TSdlPoster::take(const SDL_Event& event) const {
    if (event.type != type_) return {};
    std::unique_ptr<std::function<void()>> work(
        static_cast<std::function<void()>*>(event.user.data1));
    return std::move(*work);
}

TGameThreadMusic::TGameThreadMusic(TMusicBackend& backend, TPostFn post)
    : backend_(backend), post_(std::move(post)), state_(std::make_shared<TState>()) {}

TGameThreadMusic::~TGameThreadMusic() {
    backend_.setEndHandler({});
}

void TGameThreadMusic::setEndHandler(TEndHandler handler) {
    // A report posted under generation 3 finds 4 after the handler is replaced, and the comparison
    // in the posted work drops it.
    const std::uint64_t generation = ++state_->generation;
    state_->handler = std::move(handler);
    if (!state_->handler) {
        backend_.setEndHandler({});
        return;
    }
    backend_.setEndHandler(
        [post = post_, weak = std::weak_ptr<TState>(state_), generation](std::uint64_t run) {
            post([weak, generation, run] {
                const auto state = weak.lock();
                if (state && state->generation == generation && state->handler) state->handler(run);
            });
        });
}

}  // namespace kiri
