/*
 * Plays the same notes on two FluidSynth synthesisers, one that passes through TFadedVoices after
 * each block and one left alone, and measures what the difference costs. Each synthesiser renders
 * in fixed blocks and keeps everything it rendered, so voices can be counted while it runs and
 * samples compared afterwards. The comparison holds only if both get the same events at the same
 * block boundaries, which is why the tests drive both through identical steps.
 */
#include "frontend/sdl/faded_voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "frontend/sdl/fluid_music.h"

namespace kiri {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;
// Given both to the synthesiser and to TFadedVoices, and it sizes the voice list in voicesOn, so
// the three agree on how many voices there can be.
constexpr int kPolyphony = 96;
constexpr int kHarp = 46;     // plucked: decays to silence over about nine seconds
constexpr int kStrings = 48;  // bowed: holds its level for as long as the note is held
constexpr int kHarpChannel = 0;
constexpr int kStringChannel = 1;

// A synthesiser rendering the General MIDI soundfont block by block, with or
// without the faded voices let go.
class TSynth {
public:
    TSynth(const std::string& soundfont, bool fadeVoices)
        : faded_(kRate, kPolyphony), fadeVoices_(fadeVoices) {
        // A null log function drops the library's messages of that level. The setting is global to
        // the library, not tied to this synthesiser.
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
        fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
        synth_ = new_fluid_synth(settings_);
        // The last argument, 0, leaves the channels' programs as they are; the two selections
        // below then pick bank 0 of this font by its id.
        const int font = fluid_synth_sfload(synth_, soundfont.c_str(), 0);
        fluid_synth_program_select(synth_, kHarpChannel, font, 0, kHarp);
        fluid_synth_program_select(synth_, kStringChannel, font, 0, kStrings);
    }
    ~TSynth() {
        // The synthesiser goes first, since it was built on the settings and may still use them.
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    TSynth(const TSynth&) = delete;
    TSynth& operator=(const TSynth&) = delete;

    fluid_synth_t* synth() { return synth_; }
    double seconds() const { return static_cast<double>(frames_) / kRate; }
    const std::vector<float>& sound() const { return sound_; }

    // Renders 1024 frames and appends them as the whole left half, then the whole right half, not
    // interleaved. That order is enough for a sample-by-sample comparison of two synthesisers.
    void block() {
        std::vector<float> left(kBlock);
        std::vector<float> right(kBlock);
        fluid_synth_write_float(synth_, kBlock, left.data(), 0, 1, right.data(), 0, 1);
        frames_ += kBlock;
        // Called after the frame count has moved on, so it gets the time at the end of the block
        // just rendered.
        if (fadeVoices_) faded_.afterBlock(synth_, frames_);
        sound_.insert(sound_.end(), left.begin(), left.end());
        sound_.insert(sound_.end(), right.begin(), right.end());
    }
    // Runs whole blocks, so it stops at or just past the time asked for: from zero, 0.4 s is 17640
    // frames, which takes 18 blocks and ends at about 0.418 s.
    void until(double seconds) {
        while (this->seconds() < seconds) block();
    }
    int voicesOn(int channel) {
        // All entries start as null and the list may fill fewer than it has, so the loop skips
        // nulls. The id -1 in the next call asks for the voices of all notes.
        std::vector<fluid_voice_t*> voices(kPolyphony + 1, nullptr);
        fluid_synth_get_voicelist(synth_, voices.data(), kPolyphony, -1);
        int count = 0;
        for (fluid_voice_t* voice : voices)
            if (voice && fluid_voice_is_playing(voice) && fluid_voice_get_channel(voice) == channel)
                ++count;
        return count;
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    TFadedVoices faded_;
    bool fadeVoices_;
    std::uint64_t frames_ = 0;
    std::vector<float> sound_;
};

class FadedVoices : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the first soundfont of the list is tried, and the list must not be empty. A skip
        // here also keeps the test body from running.
        soundfont = defaultSoundfonts().front();
        if (!std::filesystem::exists(soundfont)) GTEST_SKIP() << "no " << soundfont;
    }
    std::string soundfont;
};

// Level of a sound in dB, from the sum of its squares.
double decibels(double sumOfSquares) {
    // Squares are already a measure of power, hence 10 and not 20. Only differences between two
    // results are used, so the number of samples cancels out: a ratio of 0.0001 is -40 dB.
    return 10.0 * std::log10(sumOfSquares);
}

TEST_F(FadedVoices, APluckedNoteGoesOnceInaudibleAndAHeldOneStays) {
    TSynth faded(soundfont, true);
    TSynth whole(soundfont, false);
    for (TSynth* synth : {&faded, &whole}) {
        fluid_synth_noteon(synth->synth(), kHarpChannel, 60, 100);
        fluid_synth_noteon(synth->synth(), kStringChannel, 48, 100);
        synth->until(0.4);
        fluid_synth_noteoff(synth->synth(), kHarpChannel, 60);
    }
    // Zero stands for "not yet gone"; the first block without a harp voice sets it. If the voice
    // never went, it would stay zero and fail the lower bound below.
    double gone = 0;
    while (faded.seconds() < 20) {
        faded.block();
        whole.block();
        if (gone == 0 && faded.voicesOn(kHarpChannel) == 0) gone = faded.seconds();
        // The untouched synthesiser proves that the note was really cut short. After 8 seconds it
        // may drop the voice by itself, so it is no longer checked.
        if (faded.seconds() < 8) {
            ASSERT_GT(whole.voicesOn(kHarpChannel), 0) << whole.seconds();
        }
    }
    // The harp note rings on for seconds, and the synthesiser alone would keep
    // it for more than eight; the string note, held, is never touched.
    EXPECT_GT(gone, 2.5);
    EXPECT_LT(gone, 6.0);
    EXPECT_GT(faded.voicesOn(kStringChannel), 0);
}

TEST_F(FadedVoices, WhatIsTakenAwayIsFortyDecibelsBelowTheMusic) {
    // Harp arpeggios over string chords, a note every eighth at 80 beats a
    // minute: many voices start, are let go and are reused.
    TSynth faded(soundfont, true);
    TSynth whole(soundfont, false);
    for (TSynth* synth : {&faded, &whole}) {
        const int arpeggio[] = {50, 57, 62, 65, 69, 65};
        for (int bar = 0; bar < 8; ++bar) {
            // The root climbs 50, 52, 54, 56 and starts over after four bars, while the arpeggio
            // below shifts by two keys every other bar.
            const int chord = 50 + (bar % 4) * 2;
            for (int key : {chord, chord + 3, chord + 7})
                fluid_synth_noteon(synth->synth(), kStringChannel, key, 70);
            for (int step = 0; step < 6; ++step) {
                const int key = arpeggio[step] + (bar % 2) * 2;
                fluid_synth_noteon(synth->synth(), kHarpChannel, key, 90);
                // An eighth at 80 beats a minute is 60 / 80 / 2 = 0.375 s. Rounded up to whole
                // blocks it is 17 blocks, about 0.395 s, the same for both synthesisers.
                synth->until(synth->seconds() + 0.375);
                fluid_synth_noteoff(synth->synth(), kHarpChannel, key);
            }
            for (int key : {chord, chord + 3, chord + 7})
                fluid_synth_noteoff(synth->synth(), kStringChannel, key);
        }
        // Time for the last notes to die away, so that voices let go in the tail count too.
        synth->until(synth->seconds() + 10);
    }
    ASSERT_EQ(faded.sound().size(), whole.sound().size());
    double music = 0;
    double difference = 0;
    for (std::size_t i = 0; i < whole.sound().size(); ++i) {
        const double a = whole.sound()[i];
        const double b = faded.sound()[i];
        music += a * a;
        difference += (a - b) * (a - b);
    }
    // Guards the level check: two identical sounds would pass it without having tested anything,
    // and their logarithm would be minus infinity.
    ASSERT_GT(difference, 0) << "no voice was let go";
    EXPECT_LT(decibels(difference) - decibels(music), -40.0);
}

}  // namespace
}  // namespace kiri
