#include "frontend/sdl/fluid_music.h"

#include <SDL_mixer.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "frontend/sdl/sdl_audio.h"

namespace kiri {

namespace {

constexpr int kResetControllers = 121;

}  // namespace

std::vector<std::string> defaultSoundfonts() {
    return {
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",  // fluid-soundfont-gm
        "/usr/share/sounds/sf2/default-GM.sf2",  // whatever the system chose as its default
        "/usr/share/soundfonts/default.sf2",     // the same, where other systems keep it
        "/usr/share/sounds/sf2/TimGM6mb.sf2",    // timgm6mb-soundfont
        "/usr/share/sounds/sf3/default-GM.sf3",  // compressed soundfonts
    };
}

TFluidMusicBackend::TFluidMusicBackend(int sampleRate, std::vector<std::string> soundfonts)
    : fadedVoices_(sampleRate, kPolyphony) {
    // Our own messages say what matters; FluidSynth's would only clutter the terminal.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (!settings_) throw std::runtime_error("FluidSynth settings could not be made");
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    // Our songs are a few parts of a few notes; every voice kept ready costs about
    // 10 kB whether it sounds or not, and the default of 256 would cost 2.5 MB.
    fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
    // The player keeps time by the samples rendered, so events fall on the sample
    // they belong to and the end of a song is seen in the block that plays it.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    // A reset would put the default instruments back on every channel, those
    // holding instruments too.
    fluid_settings_setint(settings_, "player.reset-synth", 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        delete_fluid_settings(settings_);
        throw std::runtime_error("FluidSynth could not be started");
    }
    fullGain_ = fluid_synth_get_gain(synth_);
    loader_ = std::thread(&TFluidMusicBackend::loaderThread, this, std::move(soundfonts));
    Mix_HookMusic(&TFluidMusicBackend::mixHook, this);
}

TFluidMusicBackend::~TFluidMusicBackend() {
    Mix_HookMusic(nullptr, nullptr);  // returns once the hook has stopped running
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    loader_.join();
    if (player_) delete_fluid_player(player_);
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
}

void SDLCALL TFluidMusicBackend::mixHook(void* self, Uint8* stream, int len) {
    static_cast<TFluidMusicBackend*>(self)->render(reinterpret_cast<std::int16_t*>(stream),
                                                   len / 4);
}

void TFluidMusicBackend::render(std::int16_t* frames, int count) {
    std::lock_guard lock(mutex_);
    if (!ready_) return;  // the mixer has filled the block with silence
    fluid_synth_write_s16(synth_, count, frames, 0, 2, frames, 1, 2);
    rendered_ += static_cast<std::uint64_t>(count);
    fadedVoices_.afterBlock(synth_, rendered_);
    if (state_ != TRunState::Playing) return;
    // The player calls a song done only once every voice has died away, and a note
    // left on would keep it going for ever: the song is over when the player's
    // position has passed its last event. The player walks every event of the song
    // to tell its length, so that is asked only until it has read the song.
    if (songTicks_ == 0) songTicks_ = fluid_player_get_total_ticks(player_);
    const bool over = fluid_player_get_status(player_) == FLUID_PLAYER_DONE ||
                      fluid_player_get_current_tick(player_) >= songTicks_;
    if (!over) return;
    fluid_player_stop(player_);
    fluid_synth_all_notes_off(synth_, -1);
    playerAtEnd_ = true;
    state_ = TRunState::Idle;
    if (endHandler_) endHandler_(run_);
}

void TFluidMusicBackend::loaderThread(std::vector<std::string> soundfonts) {
    // Reading the soundfont takes a while and is never urgent: on a busy machine it
    // gives way to the game's thread, which is putting the first frame on screen.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    // Named, so that a look at the process's threads tells it from the game's.
    pthread_setname_np(pthread_self(), "soundfont");
    const int soundfont = loadSoundfont(soundfonts);
    std::unique_lock lock(mutex_);
    soundfont_ = soundfont;
    ready_ = true;
    std::uint64_t prepared = 0;
    for (;;) {
        wake_.wait(lock,
                   [&] { return quit_ || (state_ == TRunState::Starting && run_ != prepared); });
        if (quit_) return;
        prepared = run_;
        const TSongPlan plan = songPlan(song_);
        lock.unlock();
        prepareChannels(plan);  // reads samples: the hook must not wait for it
        lock.lock();
        if (state_ == TRunState::Starting && run_ == prepared) startPlayer(plan);
    }
}

int TFluidMusicBackend::loadSoundfont(const std::vector<std::string>& soundfonts) {
    for (const std::string& path : soundfonts) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        const int id = fluid_synth_sfload(synth_, path.c_str(), 0);
        if (id != FLUID_FAILED) return id;
    }
    std::fprintf(stderr, "kirimiya: no General MIDI soundfont found; the music is silent\n");
    return -1;
}

void TFluidMusicBackend::selectInstrument(int channel, std::optional<TInstrument> instrument) {
    int font = 0;
    int bank = 0;
    int program = 0;
    const bool selected =
        fluid_synth_get_program(synth_, channel, &font, &bank, &program) == FLUID_OK &&
        fluid_synth_get_channel_preset(synth_, channel) != nullptr;
    // Selecting an instrument again would drop its samples and read them anew.
    if (instrument && selected && font == soundfont_ && bank == instrument->first &&
        program == instrument->second)
        return;
    if (instrument)
        fluid_synth_program_select(synth_, channel, soundfont_, instrument->first,
                                   instrument->second);
    else if (selected)
        fluid_synth_unset_program(synth_, channel);
}

void TFluidMusicBackend::prepareChannels(const TSongPlan& plan) {
    if (soundfont_ < 0) return;
    // Each channel the song uses starts with its instrument. The song's other
    // instruments are held selected on channels it leaves free, as many as fit,
    // so that their samples are in memory when the song changes to them; what the
    // last song left elsewhere goes.
    std::vector<TInstrument> toHold;
    for (const TInstrument& instrument : plan.instruments)
        if (std::find(plan.initial.begin(), plan.initial.end(), instrument) == plan.initial.end())
            toHold.push_back(instrument);
    auto next = toHold.begin();
    for (int channel = 0; channel < TSongPlan::kChannels; ++channel) {
        const auto at = static_cast<std::size_t>(channel);
        if (plan.used[at])
            selectInstrument(channel, plan.initial[at]);
        else
            selectInstrument(channel, next != toHold.end() ? std::optional(*next++) : std::nullopt);
    }
}

void TFluidMusicBackend::startPlayer(const TSongPlan& plan) {
    if (player_) delete_fluid_player(player_);
    player_ = new_fluid_player(synth_);
    playerAtEnd_ = false;
    songTicks_ = 0;
    if (!player_ || fluid_player_add_mem(player_, song_.data(), song_.size()) != FLUID_OK) {
        state_ = TRunState::Idle;
        return;
    }
    // The song's channels start at rest, with the instruments prepared for them.
    for (int channel = 0; channel < TSongPlan::kChannels; ++channel)
        if (plan.used[static_cast<std::size_t>(channel)])
            fluid_synth_cc(synth_, channel, kResetControllers, 0);
    fluid_player_play(player_);
    state_ = TRunState::Playing;
}

void TFluidMusicBackend::setEndHandler(TEndHandler handler) {
    std::lock_guard lock(mutex_);
    endHandler_ = std::move(handler);
}

void TFluidMusicBackend::open(const std::string& fileName) {
    close();
    std::vector<std::uint8_t> song = readSongFile(fileName);
    const bool playable = isPlayableMidi(song);
    std::lock_guard lock(mutex_);
    song_ = std::move(song);
    songPlayable_ = playable;
}

std::optional<std::uint64_t> TFluidMusicBackend::close() {
    std::lock_guard lock(mutex_);
    const std::optional<std::uint64_t> run = stopLocked();
    if (player_) delete_fluid_player(player_);
    player_ = nullptr;
    song_.clear();
    songPlayable_ = false;
    return run;
}

std::optional<std::uint64_t> TFluidMusicBackend::play() {
    std::lock_guard lock(mutex_);
    if (state_ != TRunState::Idle) return run_;
    if (!songPlayable_) return std::nullopt;
    ++run_;
    if (player_ && !playerAtEnd_) {  // stopped on the way: go on from there
        fluid_player_play(player_);
        state_ = TRunState::Playing;
    } else {
        state_ = TRunState::Starting;
        wake_.notify_one();
    }
    return run_;
}

std::optional<std::uint64_t> TFluidMusicBackend::stop() {
    std::lock_guard lock(mutex_);
    return stopLocked();
}

std::optional<std::uint64_t> TFluidMusicBackend::stopLocked() {
    if (state_ == TRunState::Idle) return std::nullopt;
    if (state_ == TRunState::Playing) {
        fluid_player_stop(player_);
        fluid_synth_all_sounds_off(synth_, -1);
    }
    state_ = TRunState::Idle;
    return run_;
}

bool TFluidMusicBackend::playing() const {
    std::lock_guard lock(mutex_);
    return state_ != TRunState::Idle;
}

void TFluidMusicBackend::setVolume(int percent) {
    // The next block renders at it. Changing the gain touches every voice, which
    // the sound device's thread may be fading out at the same moment.
    std::lock_guard lock(mutex_);
    fluid_synth_set_gain(synth_, static_cast<float>(fullGain_ * volumeFactor(percent)));
}

}  // namespace kiri
