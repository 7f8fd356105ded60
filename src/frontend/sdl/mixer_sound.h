// TMixerSoundPlayer: the asynchronous sound call on one channel of SDL2_mixer.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace kiri {

class TMixerSoundPlayer final : public TSoundPlayer {
public:
    // The mixer must be open for 16-bit stereo at sampleRate.
    explicit TMixerSoundPlayer(int sampleRate);
    ~TMixerSoundPlayer() override;
    TMixerSoundPlayer(const TMixerSoundPlayer&) = delete;
    TMixerSoundPlayer& operator=(const TMixerSoundPlayer&) = delete;

    // Loads the file here, on the game's thread, as the call always did; the sound
    // starts with the next block the device asks for.
    void playSoundAsync(const std::string& fileName) override;
    // The channel's volume, which the sound playing and every later one take.
    void setVolume(int percent) override;
    bool playing() const;

private:
    void halt();

    std::vector<std::int16_t> defaultSamples_;
    Mix_Chunk* defaultSound_ = nullptr;
    Mix_Chunk* loaded_ = nullptr;  // the file's sound on the channel, freed once halted
};

}  // namespace kiri
