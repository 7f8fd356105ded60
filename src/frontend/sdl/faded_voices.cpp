#include "frontend/sdl/faded_voices.h"

#include <algorithm>
#include <cmath>

namespace kiri {

namespace {

// The span a decay or a release runs through in its time.
constexpr double kEnvelopeDb = 96.0;
// The synthesiser's shortest release, in timecents (about 16 ms): the fade we give
// a voice that is let go.
constexpr float kShortestRelease = -7200.0f;

double timecents(float value, double lowest, double highest) {
    return std::pow(2.0, std::clamp(static_cast<double>(value), lowest, highest) / 1200.0);
}

double generator(fluid_voice_t* voice, int gen) {
    return fluid_voice_gen_get(voice, gen);
}

// How far below its peak a held voice's sustain lies; at 96 dB the note decays to
// silence while it is held.
double sustainDepth(fluid_voice_t* voice) {
    return kEnvelopeDb * std::clamp(generator(voice, GEN_VOLENVSUSTAIN), 0.0, 1000.0) / 1000.0;
}

}  // namespace

TFadedVoices::TFadedVoices(double sampleRate, int polyphony)
    : sampleRate_(sampleRate), playing_(static_cast<std::size_t>(polyphony) + 1) {
    known_.reserve(playing_.size());
    next_.reserve(playing_.size());
}

double TFadedVoices::seconds(std::uint64_t from, std::uint64_t to) const {
    return to > from ? static_cast<double>(to - from) / sampleRate_ : 0.0;
}

double TFadedVoices::depthBelowPeak(fluid_voice_t* voice, const TVoiceTimes& times,
                                    std::uint64_t frame) const {
    const int fromMiddleC = 60 - fluid_voice_get_actual_key(voice);
    // Until the decay begins the voice may be at its peak.
    const double beforeDecay =
        timecents(static_cast<float>(generator(voice, GEN_VOLENVDELAY)), -12000, 5000) +
        timecents(static_cast<float>(generator(voice, GEN_VOLENVATTACK)), -12000, 8000) +
        timecents(static_cast<float>(generator(voice, GEN_VOLENVHOLD) +
                                     generator(voice, GEN_KEYTOVOLENVHOLD) * fromMiddleC),
                  -12000, 5000);
    const double decay =
        timecents(static_cast<float>(generator(voice, GEN_VOLENVDECAY) +
                                     generator(voice, GEN_KEYTOVOLENVDECAY) * fromMiddleC),
                  -12000, 8000);
    const auto heldDepth = [&](std::uint64_t at) {
        const double decaying = seconds(times.start, at) - beforeDecay;
        return decaying <= 0 ? 0.0 : std::min(sustainDepth(voice), kEnvelopeDb * decaying / decay);
    };
    // A tremolo lifts the level by up to its depth.
    const double tremolo = std::abs(generator(voice, GEN_MODLFOTOVOL)) / 10.0;
    if (!times.released) return heldDepth(frame) - tremolo;
    const double release =
        timecents(static_cast<float>(generator(voice, GEN_VOLENVRELEASE)), kShortestRelease, 8000);
    return times.depthAtRelease + kEnvelopeDb * seconds(times.release, frame) / release - tremolo;
}

void TFadedVoices::afterBlock(fluid_synth_t* synth, std::uint64_t frame) {
    std::fill(playing_.begin(), playing_.end(), nullptr);
    fluid_synth_get_voicelist(synth, playing_.data(), static_cast<int>(playing_.size()) - 1, -1);
    next_.clear();
    for (fluid_voice_t* voice : playing_) {
        if (!voice) break;
        if (!fluid_voice_is_playing(voice)) continue;
        const unsigned int id = fluid_voice_get_id(voice);
        // A voice of the synthesiser's is used again for later notes: the note's id
        // tells them apart.
        const auto seen = std::find_if(known_.begin(), known_.end(), [&](const TVoiceTimes& t) {
            return t.voice == voice && t.id == id;
        });
        TVoiceTimes times = seen != known_.end() ? *seen : TVoiceTimes{voice, id, frame};
        if (!times.fading) {
            const bool letGo = !fluid_voice_is_on(voice) && !fluid_voice_is_sustained(voice) &&
                               !fluid_voice_is_sostenuto(voice);
            if (letGo && !times.released) {
                times.depthAtRelease = depthBelowPeak(voice, times, frame);
                times.released = true;
                times.release = frame;
            }
            // A held note is let go only if it decays to silence: one that holds a
            // level, however low, is still sounding as its instrument means it to.
            const bool fadesAway = times.released || sustainDepth(voice) >= kEnvelopeDb;
            if (fadesAway && depthBelowPeak(voice, times, frame) >= kFadeDb) {
                const int stage = times.released ? GEN_VOLENVRELEASE : GEN_VOLENVDECAY;
                fluid_voice_gen_set(voice, stage, kShortestRelease);
                fluid_voice_update_param(voice, stage);
                times.fading = true;
                ++faded_;
            }
        }
        next_.push_back(times);
    }
    known_.swap(next_);
}

}  // namespace kiri
