// Work handed to the game's thread from any thread, through SDL's event queue:
// pushing an event is safe from every thread, and it wakes the loop however long
// it sleeps. The sound device's thread reports the ends of songs this way.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/media_player.h"

namespace kiri {

class TSdlPoster {
public:
    // SDL's events must be initialised.
    TSdlPoster();
    // Work still in the queue is dropped unrun.
    ~TSdlPoster();
    TSdlPoster(const TSdlPoster&) = delete;
    TSdlPoster& operator=(const TSdlPoster&) = delete;

    // A post function for any thread; work posted after this poster is gone, or
    // that SDL's queue cannot take, is dropped.
    TPostFn poster() const;
    // The work an event of ours carries (taken out of it), or nothing for an event
    // of another kind.
    std::function<void()> take(const SDL_Event& event) const;

private:
    Uint32 type_;
    std::shared_ptr<std::atomic<bool>> alive_;
};

// A music backend whose end reports reach the game's thread: the real backend
// reports from the sound device's thread, and the game, whatever post function
// its player was given, only ever sees them between its own handlers. A report
// still on its way when the end handler is replaced is dropped, so "the old
// handler is not running" holds on the game's thread as well.
class TGameThreadMusic final : public TMusicBackend {
public:
    TGameThreadMusic(TMusicBackend& backend, TPostFn post);
    ~TGameThreadMusic() override;

    void setEndHandler(TEndHandler handler) override;
    void open(const std::string& fileName) override { backend_.open(fileName); }
    std::optional<std::uint64_t> close() override { return backend_.close(); }
    std::optional<std::uint64_t> play() override { return backend_.play(); }
    std::optional<std::uint64_t> stop() override { return backend_.stop(); }
    bool playing() const override { return backend_.playing(); }
    void setVolume(int percent) override { backend_.setVolume(percent); }

private:
    struct TState {
        TEndHandler handler;
        std::uint64_t generation = 0;
    };
    TMusicBackend& backend_;
    TPostFn post_;
    // Shared with the work on its way, which does nothing once this is gone.
    std::shared_ptr<TState> state_;
};

}  // namespace kiri
