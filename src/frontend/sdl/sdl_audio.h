// TSdlAudio: the sound device of the real program. Music comes from FluidSynth
// through SDL2_mixer's music hook, sounds from one mixer channel. Without a device
// the game runs silent: it says so once on standard error, and the music and the
// sounds go to stand-ins that behave the same without a sound.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media_player.h"
#include "platform/sound.h"

namespace kiri {

// Frames per block the device asks for: about 23 ms at 44.1 kHz. A sound starts
// within two blocks of its call, well within 50 ms, and the device's thread wakes
// 43 times a second.
constexpr int kAudioBlockFrames = 1024;
constexpr int kAudioSampleRate = 44100;

// The factor a volume of 0 to 100 % scales the samples by: the square of the
// fraction, so that each step of the menus sounds about as much softer as the last.
// 100 % leaves the sound as it was made.
double volumeFactor(int percent);

class TSdlAudio {
public:
    explicit TSdlAudio(std::vector<std::string> soundfonts);
    ~TSdlAudio();
    TSdlAudio(const TSdlAudio&) = delete;
    TSdlAudio& operator=(const TSdlAudio&) = delete;

    TMusicBackend& music() { return *music_; }
    TSoundPlayer& sounds() { return *sounds_; }
    // True when no device could be opened.
    bool silent() const { return !deviceOpen_; }

private:
    bool subsystem_ = false;
    bool deviceOpen_ = false;
    std::unique_ptr<TMusicBackend> music_;
    std::unique_ptr<TSoundPlayer> sounds_;
};

}  // namespace kiri
