// The music and the sound call of the browser build, made by the page's
// web/audio.js: songs through FluidSynth in the browser, effects through Web Audio.
//
// The files are read here, from the game's file system, as the desktop reads
// them, and their bytes handed to the page. The page reports the end of a song
// by calling the exported kiri_web_song_ended; the report reaches the game's
// thread through the post function, between the game's handlers, as on the
// desktop.
//
// Browsers refuse sound until the first click or key. Until then the page drops
// the sounds and holds the song asked for, which starts with the first click: to
// the game the song plays, and its end comes later.
#pragma once

#ifndef __EMSCRIPTEN__
#error "web_audio belongs to the browser build"
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/media_player.h"
#include "platform/sound.h"

namespace kiri {

// The songs. One at a time: the newest takes the page's end reports.
class TWebMusicBackend final : public TMusicBackend {
public:
    // End reports reach the end handler through post.
    explicit TWebMusicBackend(TPostFn post);
    ~TWebMusicBackend() override;
    TWebMusicBackend(const TWebMusicBackend&) = delete;
    TWebMusicBackend& operator=(const TWebMusicBackend&) = delete;

    void setEndHandler(TEndHandler handler) override;
    void open(const std::string& fileName) override;
    std::optional<std::uint64_t> close() override;
    std::optional<std::uint64_t> play() override;
    std::optional<std::uint64_t> stop() override;
    bool playing() const override { return running_.has_value(); }
    void setVolume(int percent) override;

    // The page says run has reached the end of its song by itself.
    void songEnded(std::uint64_t run);

private:
    struct THandler {
        TEndHandler handler;
        std::uint64_t generation = 0;
    };

    TPostFn post_;
    // Shared with the reports on their way, which do nothing once it is gone or
    // its handler has been replaced.
    std::shared_ptr<THandler> handler_;
    bool open_ = false;
    bool playable_ = false;
    std::optional<std::uint64_t> running_;
    std::uint64_t lastRun_ = 0;
};

class TWebSoundPlayer final : public TSoundPlayer {
public:
    void playSoundAsync(const std::string& fileName) override;
    void setVolume(int percent) override;
};

}  // namespace kiri
