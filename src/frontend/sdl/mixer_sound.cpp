/*
 * Plays one sound at a time: a call first halts the channel and frees the last file's chunk, then
 * starts the named file, or a built-in chime when it cannot be loaded. An empty name just stops
 * the sound. The chime is synthesised once, in the constructor, which throws if no chunk can be
 * made of it.
 */
#include "frontend/sdl/mixer_sound.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "frontend/sdl/sdl_audio.h"

namespace kiri {

namespace {

constexpr int kChannel = 0;

// The sound of a missing file: a short falling two-note chime, so that the player
// hears that something was meant to sound.
std::vector<std::int16_t> chime(int sampleRate) {
    constexpr double kSeconds = 0.18;
    constexpr double kNotes[2] = {1318.5, 987.8};  // E6 then B5
    const int frames = static_cast<int>(kSeconds * sampleRate);
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double note = kNotes[t < kSeconds / 3 ? 0 : 1];
        // The second factor reaches 1 after 2.5 ms, so the chime fades in instead of starting with
        // a click.
        const double envelope = std::exp(-t * 18.0) * std::min(1.0, t * 400.0);
        const auto value = static_cast<std::int16_t>(9000.0 * envelope *
                                                     std::sin(2.0 * std::numbers::pi * note * t));
        samples.push_back(value);  // left
        samples.push_back(value);  // right
    }
    return samples;
}

}  // namespace

TMixerSoundPlayer::TMixerSoundPlayer(int sampleRate) : defaultSamples_(chime(sampleRate)) {
    Mix_AllocateChannels(1);
    // The chunk points into defaultSamples_ without copying it, so the vector must stay unchanged
    // for as long as the chunk lives. The length is in bytes, two per sample.
    defaultSound_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(defaultSamples_.data()),
                                      static_cast<Uint32>(defaultSamples_.size() * 2));
    if (!defaultSound_) throw std::runtime_error(Mix_GetError());
}

TMixerSoundPlayer::~TMixerSoundPlayer() {
    halt();
    Mix_FreeChunk(defaultSound_);
}

void TMixerSoundPlayer::halt() {
    Mix_HaltChannel(kChannel);  // once it returns, the mixer no longer reads the chunk
    if (loaded_) Mix_FreeChunk(loaded_);
    // Cleared so that the next halt() does not free the chunk again.
    loaded_ = nullptr;
}

void TMixerSoundPlayer::playSoundAsync(const std::string& fileName) {
    halt();
    if (fileName.empty()) return;
    loaded_ = Mix_LoadWAV(fileName.c_str());
    Mix_PlayChannel(kChannel, loaded_ ? loaded_ : defaultSound_, 0);
}

void TMixerSoundPlayer::setVolume(int percent) {
    // 50 % gives a factor of 0.25, so 128 becomes 32.
    Mix_Volume(kChannel, static_cast<int>(std::lround(MIX_MAX_VOLUME * volumeFactor(percent))));
}

bool TMixerSoundPlayer::playing() const {
    return Mix_Playing(kChannel) != 0;
}

}  // namespace kiri
