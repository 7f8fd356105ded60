// TFluidMusicBackend: MIDI songs synthesised by FluidSynth and mixed in through
// SDL2_mixer's music hook.
//
// We drive FluidSynth's player ourselves, timed by the samples it renders, so the
// sound device's thread knows the moment the last event of a song has played and
// whether the song got there by itself. The soundfont is loaded once, on a thread
// of its own, so start-up never waits for it; with dynamic sample loading only the
// instruments of the song playing are in memory. That thread also selects a new
// song's instruments before the song starts, and holds those it changes to later
// on channels the song leaves free, so the sound device's thread does not read
// the disk in the middle of a song.
#pragma once

#include <SDL.h>
#include <fluidsynth.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/sdl/faded_voices.h"
#include "frontend/sdl/song_plan.h"
#include "platform/media_player.h"

namespace kiri {

// General MIDI soundfonts, in the order they are looked for: Debian's own first.
std::vector<std::string> defaultSoundfonts();

// The soundfont of the data folder that holds only our songs' instruments, cut out
// of a General MIDI one by the build: FluidSynth keeps a table for every preset of
// a soundfont, so the small one costs megabytes less. The whole ones stand in
// where it is missing.
constexpr const char* kMusicSoundfont = "music.sf2";

class TFluidMusicBackend final : public TMusicBackend {
public:
    // The mixer must be open for 16-bit stereo at sampleRate. Loads the first of
    // the soundfonts that can be read; with none the music is silent (said once
    // on standard error), and songs still play and end on time.
    TFluidMusicBackend(int sampleRate, std::vector<std::string> soundfonts);
    ~TFluidMusicBackend() override;
    TFluidMusicBackend(const TFluidMusicBackend&) = delete;
    TFluidMusicBackend& operator=(const TFluidMusicBackend&) = delete;

    void setEndHandler(TEndHandler handler) override;
    void open(const std::string& fileName) override;
    std::optional<std::uint64_t> close() override;
    std::optional<std::uint64_t> play() override;
    std::optional<std::uint64_t> stop() override;
    bool playing() const override;
    // The synthesiser's gain: its own at 100 %.
    void setVolume(int percent) override;

private:
    enum class TRunState { Idle, Starting, Playing };

    static void SDLCALL mixHook(void* self, Uint8* stream, int len);
    void render(std::int16_t* frames, int count);
    void loaderThread(std::vector<std::string> soundfonts);
    int loadSoundfont(const std::vector<std::string>& soundfonts);
    void prepareChannels(const TSongPlan& plan);
    void selectInstrument(int channel, std::optional<TInstrument> instrument);
    void startPlayer(const TSongPlan& plan);
    std::optional<std::uint64_t> stopLocked();

    static constexpr int kPolyphony = 96;

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    float fullGain_ = 0;  // the synthesiser's own gain, which 100 % keeps

    mutable std::mutex
        mutex_;  // everything below, every use of the synth's player and of its voices
    std::condition_variable wake_;
    bool quit_ = false;
    int soundfont_ = -1;  // FluidSynth's id of the loaded soundfont
    bool ready_ = false;  // the loader has done its first work: the synth may render
    TEndHandler endHandler_;
    std::vector<std::uint8_t> song_;
    bool songPlayable_ = false;
    fluid_player_t* player_ = nullptr;
    bool playerAtEnd_ = false;    // the player played its song to the end
    int songTicks_ = 0;           // the song's length, once the player has read it
    std::uint64_t rendered_ = 0;  // frames the synthesiser has rendered
    TFadedVoices fadedVoices_;
    TRunState state_ = TRunState::Idle;
    std::uint64_t run_ = 0;

    std::thread loader_;
};

}  // namespace kiri
