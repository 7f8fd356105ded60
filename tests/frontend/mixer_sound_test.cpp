/*
 * Plays small WAV files, built in memory and written to a temporary folder, through the sound
 * player that TSdlAudio hands out, and watches whether its channel is busy. Every case begins with
 * a two-minute sound, so if the channel falls quiet soon, something stopped or replaced that
 * sound. Starting and stopping show at once in playing(), while a natural end has to be waited
 * for.
 */
#include "frontend/sdl/mixer_sound.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/sdl/fluid_music.h"
#include "frontend/sdl/sdl_audio.h"
#include "test_support.h"

namespace kiri {
namespace {

using test::TBytes;

// Low byte first, as WAV files store numbers: 0x0800 becomes 00 08.
void put16(TBytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(TBytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A mono 16-bit WAV file of a quiet square wave at 8 kHz.
TBytes wav(double seconds) {
    // 0.05 seconds make 400 frames, thus 800 bytes of samples.
    const auto frames = static_cast<std::uint32_t>(seconds * 8000);
    TBytes b = {'R', 'I', 'F', 'F'};
    // The size of all that follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then two bytes a frame. 400 frames give 836.
    put32(b, 36 + frames * 2);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);
    put32(b, 8000);
    // Bytes a second: 8000 frames of two bytes each. The next two values are the bytes in a frame
    // and the bits in a sample.
    put32(b, 16000);
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    put32(b, frames * 2);
    // Twenty frames low, twenty high: a period of 40 frames, or 200 Hz. The levels are -2048 and
    // 2048, a sixteenth of full scale.
    for (std::uint32_t i = 0; i < frames; ++i) put16(b, (i / 20) % 2 ? 0x0800 : 0xF800);
    return b;
}

class MixerSound : public ::testing::Test {
protected:
    // The cast gives null if the audio hands out another kind of player, so each test asserts the
    // pointer before using it.
    MixerSound()
        : audio(defaultSoundfonts()), sound(dynamic_cast<TMixerSoundPlayer*>(&audio.sounds())) {}

    test::TTempDir dir;
    TSdlAudio audio;
    // Points into audio, which owns the player and must therefore be declared before it.
    TMixerSoundPlayer* sound;
};

TEST_F(MixerSound, ANewSoundCutsOffTheOnePlaying) {
    ASSERT_NE(sound, nullptr);
    sound->playSoundAsync(dir.write("long.wav", wav(120)));
    EXPECT_TRUE(sound->playing());
    sound->playSoundAsync(dir.write("short.wav", wav(0.05)));
    EXPECT_TRUE(sound->playing());
    // Had the two-minute sound gone on, the channel would not fall quiet.
    EXPECT_TRUE(test::eventually([&] { return !sound->playing(); }));
}

TEST_F(MixerSound, NoNameStopsTheSoundPlaying) {
    ASSERT_NE(sound, nullptr);
    sound->playSoundAsync(dir.write("long.wav", wav(120)));
    sound->playSoundAsync("");
    EXPECT_FALSE(sound->playing());
    sound->playSoundAsync("");  // nothing playing: nothing happens
    EXPECT_FALSE(sound->playing());
}

TEST_F(MixerSound, AFileThatCannotBePlayedSoundsTheDefaultSound) {
    ASSERT_NE(sound, nullptr);
    for (const std::string& file :
         {(dir.path() / "missing.wav").string(), dir.write("noise.wav", TBytes(64, 0x55))}) {
        SCOPED_TRACE(file);
        sound->playSoundAsync(dir.write("long.wav", wav(120)));
        sound->playSoundAsync(file);
        EXPECT_TRUE(sound->playing());
        EXPECT_TRUE(test::eventually([&] { return !sound->playing(); }));  // and it is short
    }
}

TEST_F(MixerSound, TheVolumeScalesTheChannelBySquareSteps) {
    ASSERT_NE(sound, nullptr);
    sound->playSoundAsync(dir.write("long.wav", wav(120)));
    struct Case {
        int percent;
        int channelVolume;  // of MIX_MAX_VOLUME, 128
    };
    // The share is squared: 50 percent gives 128 * 0.25 = 32 and 75 percent gives 128 * 0.5625 =
    // 72. Above 100 the volume stays at the maximum.
    for (const Case c : {Case{50, 32}, Case{0, 0}, Case{75, 72}, Case{100, 128}, Case{150, 128}}) {
        sound->setVolume(c.percent);
        // A volume of -1 only asks for the channel's current value and changes nothing.
        EXPECT_EQ(Mix_Volume(0, -1), c.channelVolume) << c.percent;
    }
    EXPECT_TRUE(sound->playing());  // the sound playing goes on at each volume
}

}  // namespace
}  // namespace kiri
