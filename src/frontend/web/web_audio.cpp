/*
 * Plays songs and sound effects by handing file bytes to the page's script and tracking what the
 * page was asked to do. Each start of a song gets a new run number, which travels to the page and
 * comes back through the exported function when the song ends. A report that matches the current
 * run is posted on to the end handler, and others are dropped. The newest music backend receives
 * the reports through one global pointer.
 */
#include "frontend/web/web_audio.h"

#include <emscripten.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <vector>

namespace kiri {

namespace {

TWebMusicBackend* liveMusic = nullptr;

// The page's side, web/audio.js; a page without it is silent.
// clang-format off
EM_JS(void, kiri_audio_listen, (int on), {
    if (!globalThis.KiriAudio) return;
    KiriAudio.onSongEnd = on ? function(run) { _kiri_web_song_ended(run); } : null;
});
// The subarray is a view into the program's memory, not a copy, and open() frees its vector on
// return: the view is good only during the call.
EM_JS(void, kiri_audio_open_song, (const std::uint8_t* data, std::size_t size), {
    if (globalThis.KiriAudio) KiriAudio.openSong(HEAPU8.subarray(data, data + size));
});
EM_JS(void, kiri_audio_close_song, (), {
    if (globalThis.KiriAudio) KiriAudio.closeSong();
});
EM_JS(void, kiri_audio_play_song, (double run), {
    if (globalThis.KiriAudio) KiriAudio.playSong(run);
});
EM_JS(void, kiri_audio_stop_song, (), {
    if (globalThis.KiriAudio) KiriAudio.stopSong();
});
EM_JS(int, kiri_audio_sound_allowed, (), {
    return globalThis.KiriAudio && KiriAudio.soundAllowed() ? 1 : 0;
});
EM_JS(void, kiri_audio_play_sound, (const std::uint8_t* data, std::size_t size, int readable), {
    if (globalThis.KiriAudio) KiriAudio.playSound(readable ? HEAPU8.subarray(data, data + size) : null);
});
EM_JS(void, kiri_audio_stop_sound, (), {
    if (globalThis.KiriAudio) KiriAudio.stopSound();
});
EM_JS(void, kiri_audio_song_volume, (int percent), {
    if (globalThis.KiriAudio) KiriAudio.setSongVolume(percent);
});
EM_JS(void, kiri_audio_sound_volume, (int percent), {
    if (globalThis.KiriAudio) KiriAudio.setSoundVolume(percent);
});
// clang-format on

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    // Reaching the end sets eof and fail but not bad, so this catches only a read that broke off.
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

TWebMusicBackend::TWebMusicBackend(TPostFn post)
    : post_(std::move(post)), handler_(std::make_shared<THandler>()) {
    liveMusic = this;
    kiri_audio_listen(1);
}

TWebMusicBackend::~TWebMusicBackend() {
    close();
    // An older backend destroyed after a newer one was made must not switch off the newer one's
    // reports.
    if (liveMusic == this) {
        liveMusic = nullptr;
        kiri_audio_listen(0);
    }
}

void TWebMusicBackend::setEndHandler(TEndHandler handler) {
    // Reports already posted carry the old number and so never reach the new handler.
    ++handler_->generation;
    handler_->handler = std::move(handler);
}

void TWebMusicBackend::open(const std::string& fileName) {
    close();
    const std::vector<std::uint8_t> song = readSongFile(fileName);
    playable_ = isPlayableMidi(song);
    open_ = true;
    // A song that is not playable is still opened on the page; play() then refuses it and returns
    // no run.
    kiri_audio_open_song(song.data(), song.size());
}

std::optional<std::uint64_t> TWebMusicBackend::close() {
    // Stopping comes first, so the caller learns which run was cut short, or gets nothing if none
    // was playing.
    const std::optional<std::uint64_t> run = stop();
    if (open_) kiri_audio_close_song();
    open_ = false;
    playable_ = false;
    return run;
}

std::optional<std::uint64_t> TWebMusicBackend::play() {
    // A second play() neither restarts the song nor takes a new number.
    if (running_) return running_;
    if (!open_ || !playable_) return std::nullopt;
    // Numbers start at 1 and are not reused, even across songs: a late report of run 1 cannot end
    // run 2.
    running_ = ++lastRun_;
    kiri_audio_play_song(static_cast<double>(*running_));
    return running_;
}

std::optional<std::uint64_t> TWebMusicBackend::stop() {
    const std::optional<std::uint64_t> run = running_;
    if (running_) kiri_audio_stop_song();
    running_.reset();
    return run;
}

void TWebMusicBackend::setVolume(int percent) {
    kiri_audio_song_volume(percent);
}

void TWebMusicBackend::songEnded(std::uint64_t run) {
    // A run stopped or closed since the page saw its end is not reported: the
    // stop has already told of its end.
    if (running_ != run) return;
    // Cleared before posting, so playing() is already false when the handler runs, and a stop() in
    // between does not return this run again.
    running_.reset();
    // The weak pointer lets the backend be destroyed while the report waits; the report then finds
    // nothing and does nothing.
    post_([weak = std::weak_ptr<THandler>(handler_), generation = handler_->generation, run] {
        const auto state = weak.lock();
        if (state && state->generation == generation && state->handler) state->handler(run);
    });
}

void TWebSoundPlayer::playSoundAsync(const std::string& fileName) {
    if (fileName.empty()) {
        kiri_audio_stop_sound();
        return;
    }
    // Before the first click or key the browser refuses sound: the page drops it,
    // so the file is not read for nothing.
    if (!kiri_audio_sound_allowed()) return;
    const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(fileName);
    // An unreadable file reaches the page as null, while an empty but readable one arrives as a
    // view of no bytes.
    kiri_audio_play_sound(bytes ? bytes->data() : nullptr, bytes ? bytes->size() : 0,
                          bytes ? 1 : 0);
}

void TWebSoundPlayer::setVolume(int percent) {
    kiri_audio_sound_volume(percent);
}

}  // namespace kiri

// Called by the page when a run of a song has reached its end by itself.
extern "C" EMSCRIPTEN_KEEPALIVE void kiri_web_song_ended(double run) {
    if (kiri::liveMusic) kiri::liveMusic->songEnded(static_cast<std::uint64_t>(run));
}
