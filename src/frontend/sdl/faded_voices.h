// TFadedVoices: stops the synthesiser's voices once they can no longer be heard.
//
// FluidSynth keeps a voice until its volume envelope has run to its very end,
// because its own test of whether a voice is still audible compares the envelope's
// position, which falls evenly in decibels, as if it were an amplitude. A plucked
// harp note decays and releases over nine seconds, and at a note every eighth the
// harp alone keeps fifty voices busy, most of them tens of decibels below anything
// audible: they are the greater part of the music's cost.
//
// After each block we estimate every voice's envelope from its own generators (the
// same falls the synthesiser follows: a decay or a release runs 96 dB in its time)
// and from when we saw it start and be let go. Our estimate is never below the
// real level: a voice is taken to start and to be released at the end of the block
// in which we first see it so. A voice estimated kFadeDb below its peak, released or
// decaying to silence, is faded out over the synthesiser's shortest release, so no
// click is heard where it stops.
#pragma once

#include <fluidsynth.h>

#include <cstdint>
#include <vector>

namespace kiri {

class TFadedVoices {
public:
    // How far below its peak a voice is let go. Measured on our three songs, what
    // the fades take away is 51 to 59 dB below the music: no louder than the
    // dither the synthesiser adds to it anyway when it writes 16-bit samples.
    static constexpr double kFadeDb = 40.0;

    TFadedVoices(double sampleRate, int polyphony);

    // Call after each block the synthesiser rendered; frame counts the frames
    // rendered so far, the block's included.
    void afterBlock(fluid_synth_t* synth, std::uint64_t frame);

    // Voices faded out so far.
    std::uint64_t faded() const { return faded_; }

private:
    // A voice's envelope, read from its generators once when it is first seen:
    // they stay as they are for as long as the voice plays its note.
    struct TEnvelope {
        double beforeDecay = 0;   // seconds at the peak: delay, attack and hold
        double decay = 0;         // seconds to fall 96 dB while held
        double sustainDepth = 0;  // dB below the peak where a held note stays
        double release = 0;       // seconds to fall 96 dB once let go
        double tremolo = 0;       // dB a tremolo may lift the level by
    };
    struct TVoiceTimes {
        fluid_voice_t* voice = nullptr;
        unsigned int id = 0;
        std::uint64_t start = 0;
        TEnvelope envelope;
        bool released = false;
        std::uint64_t release = 0;
        double depthAtRelease = 0;  // dB below the peak when it was let go
        bool fading = false;
    };

    static TEnvelope envelopeOf(fluid_voice_t* voice);
    double depthBelowPeak(const TVoiceTimes& times, std::uint64_t frame) const;
    double seconds(std::uint64_t from, std::uint64_t to) const;

    double sampleRate_;
    std::vector<fluid_voice_t*> playing_;
    std::vector<TVoiceTimes> known_;
    std::vector<TVoiceTimes> next_;
    std::uint64_t faded_ = 0;
};

}  // namespace kiri
