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

double timecents(double value, double lowest, double highest) {
    return std::pow(2.0, std::clamp(value, lowest, highest) / 1200.0);
}

double generator(fluid_voice_t* voice, int gen) {
    return fluid_voice_gen_get(voice, gen);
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

TFadedVoices::TEnvelope TFadedVoices::envelopeOf(fluid_voice_t* voice) {
    const double fromMiddleC = 60 - fluid_voice_get_actual_key(voice);
    TEnvelope envelope;
    envelope.beforeDecay = timecents(generator(voice, GEN_VOLENVDELAY), -12000, 5000) +
                           timecents(generator(voice, GEN_VOLENVATTACK), -12000, 8000) +
                           timecents(generator(voice, GEN_VOLENVHOLD) +
                                         generator(voice, GEN_KEYTOVOLENVHOLD) * fromMiddleC,
                                     -12000, 5000);
    envelope.decay = timecents(
        generator(voice, GEN_VOLENVDECAY) + generator(voice, GEN_KEYTOVOLENVDECAY) * fromMiddleC,
        -12000, 8000);
    // The synthesiser reads the sustain's 0 to 1000 as the whole of the 96 dB.
    envelope.sustainDepth =
        kEnvelopeDb * std::clamp(generator(voice, GEN_VOLENVSUSTAIN), 0.0, 1000.0) / 1000.0;
    envelope.release = timecents(generator(voice, GEN_VOLENVRELEASE), kShortestRelease, 8000);
    envelope.tremolo = std::abs(generator(voice, GEN_MODLFOTOVOL)) / 10.0;
    return envelope;
}

double TFadedVoices::depthBelowPeak(const TVoiceTimes& times, std::uint64_t frame) const {
    const TEnvelope& envelope = times.envelope;
    double depth = times.depthAtRelease;
    if (times.released) {
        depth += kEnvelopeDb * seconds(times.release, frame) / envelope.release;
    } else {
        // Until the decay begins the voice may be at its peak.
        const double decaying = seconds(times.start, frame) - envelope.beforeDecay;
        if (decaying > 0)
            depth = std::min(envelope.sustainDepth, kEnvelopeDb * decaying / envelope.decay);
    }
    return depth - envelope.tremolo;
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
        TVoiceTimes times =
            seen != known_.end() ? *seen : TVoiceTimes{voice, id, frame, envelopeOf(voice)};
        if (!times.fading) {
            const bool letGo = !fluid_voice_is_on(voice) && !fluid_voice_is_sustained(voice) &&
                               !fluid_voice_is_sostenuto(voice);
            if (letGo && !times.released) {
                times.depthAtRelease = depthBelowPeak(times, frame);
                times.released = true;
                times.release = frame;
            }
            // A held note is let go only if it decays to silence: one that holds a
            // level, however low, is still sounding as its instrument means it to.
            const bool fadesAway = times.released || times.envelope.sustainDepth >= kEnvelopeDb;
            if (fadesAway && depthBelowPeak(times, frame) >= kFadeDb) {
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
