// What our songs cost to synthesise: a minute of each, rendered by FluidSynth in
// blocks of the sound device's size from the game's own soundfont, with and
// without the voices that have faded out of hearing let go. The counters give
// the voices sounding on average; the time of one iteration is the minute's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frontend/sdl/faded_voices.h"
#include "frontend/sdl/fluid_music.h"
#include "frontend/sdl/sdl_audio.h"

namespace {

using namespace kiri;

constexpr int kPolyphony = 96;

void synthesiseAMinute(benchmark::State& state, const std::string& song, bool fade) {
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    const std::string data = KIRIMIYA_DATA_DIR;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kAudioSampleRate);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (fluid_synth_sfload(synth, (data + "/" + kMusicSoundfont).c_str(), 1) == FLUID_FAILED) {
        state.SkipWithError("no soundfont of our songs in the data folder");
    }
    std::vector<std::int16_t> block(static_cast<std::size_t>(kAudioBlockFrames) * 2);
    double voices = 0;
    double blocks = 0;
    for (auto _ : state) {
        TFadedVoices faded(kAudioSampleRate, kPolyphony);
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add(player, (data + "/" + song).c_str());
        fluid_player_play(player);
        std::uint64_t frames = 0;
        while (frames < 60u * kAudioSampleRate) {
            fluid_synth_write_s16(synth, kAudioBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
            frames += kAudioBlockFrames;
            if (fade) faded.afterBlock(synth, frames);
            voices += fluid_synth_get_active_voice_count(synth);
            ++blocks;
        }
        delete_fluid_player(player);
        fluid_synth_system_reset(synth);
    }
    state.counters["voices"] = voices / blocks;
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

void BM_SongMinute(benchmark::State& state) {
    synthesiseAMinute(state, "bgm" + std::to_string(state.range(0)) + ".mid", state.range(1) != 0);
}
BENCHMARK(BM_SongMinute)
    ->ArgNames({"song", "fade"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
