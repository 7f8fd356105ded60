#include "frontend/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "frontend/sdl/fluid_music.h"
#include "frontend/sdl/mixer_sound.h"

namespace kiri {

namespace {

class TSilentSoundPlayer final : public TSoundPlayer {
public:
    void playSoundAsync(const std::string&) override {}
};

}  // namespace

double volumeFactor(int percent) {
    const double fraction = std::clamp(percent, 0, 100) / 100.0;
    return fraction * fraction;
}

TSdlAudio::TSdlAudio(std::vector<std::string> soundfonts) {
    // Kept as text: the exception that says why is gone once its handler ends.
    std::optional<std::string> why;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No format changes allowed: SDL converts for the device, and FluidSynth and
    // the sounds can count on 16-bit stereo at our rate.
    if (!subsystem_ || Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, 2, kAudioBlockFrames,
                                           nullptr, 0) != 0) {
        why = SDL_GetError();
    } else {
        deviceOpen_ = true;
        try {
            sounds_ = std::make_unique<TMixerSoundPlayer>(kAudioSampleRate);
            music_ = std::make_unique<TFluidMusicBackend>(kAudioSampleRate, std::move(soundfonts));
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    if (why) {
        std::fprintf(stderr, "kirimiya: no sound (%s); the game runs silent\n", why->c_str());
        sounds_ = std::make_unique<TSilentSoundPlayer>();
        music_ = std::make_unique<TFakeMusicBackend>();
        // A silent game keeps no sound system: some of SDL's look for new devices
        // every tenth of a second for as long as they are up.
        if (deviceOpen_) Mix_CloseAudio();
        deviceOpen_ = false;
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

TSdlAudio::~TSdlAudio() {
    music_.reset();
    sounds_.reset();
    if (deviceOpen_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace kiri
