#include "frontend/sdl/fluid_music.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_audio.h"
#include "platform/errors.h"
#include "test_support.h"

namespace kiri {
namespace {

using test::TBytes;
using V = TNotifyValue;

TBytes smf(const TBytes& track) {
    TBytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, 96 ticks a beat
                   'M', 'T', 'r', 'k'};
    const auto size = static_cast<std::uint32_t>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<std::uint8_t>(size >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

// Three short notes over a drum beat, a third of a second at the default tempo;
// the last one is left on, which must not keep the song from ending.
TBytes shortSong() {
    return smf({0x00, 0xC0, 0x49,  // flute
                0x00, 0x90, 0x48, 0x50, 0x00, 0x99, 0x24, 0x60, 0x18, 0x80,
                0x48, 0x00, 0x00, 0x90, 0x4C, 0x50, 0x18, 0x80, 0x4C, 0x00,
                0x00, 0x90, 0x4F, 0x50, 0x18, 0xFF, 0x2F, 0x00});
}

// One note held for about a minute: a test stops it long before its end.
TBytes longSong() {
    return smf(
        {0x00, 0x90, 0x3C, 0x40, 0x83, 0xDA, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
}

class FluidMusic : public ::testing::Test {
protected:
    explicit FluidMusic(std::vector<std::string> soundfonts = defaultSoundfonts())
        : audio(std::move(soundfonts)) {
        player.OnNotify = [this](TNotifyValue v) { notices.push_back(v); };
        shortFile = dir.write("short.mid", shortSong());
        longFile = dir.write("long.mid", longSong());
    }

    void openAndPlay(const std::string& file) {
        player.FileName = file;
        player.Open();
        player.Notify = true;
        player.Play();
    }
    bool waitForNotices(std::size_t count) {
        return queue.runUntil([&] { return notices.size() >= count; });
    }

    test::TTempDir dir;
    TSdlAudio audio;
    test::TThreadQueue queue;
    TMediaPlayer player{audio.music(), queue.post()};
    std::vector<TNotifyValue> notices;
    std::string shortFile;
    std::string longFile;
};

TEST_F(FluidMusic, TheDummyDeviceOpens) {
    ASSERT_FALSE(audio.silent());
}

TEST_F(FluidMusic, ASongThatEndsIsSuccessfulAndStartsAgainFromItsBeginning) {
    openAndPlay(shortFile);
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, (std::vector<V>{V::Successful}));
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);

    player.Notify = true;
    player.Play();
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices, (std::vector<V>{V::Successful, V::Successful}));
}

TEST_F(FluidMusic, AStoppedSongIsAbortedAndNeverReportsAnEnd) {
    openAndPlay(longFile);
    player.Stop();
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    ASSERT_TRUE(waitForNotices(1));
    // Another song after it: had the stopped one gone on to an end of its own, its
    // notice would come before this one's.
    openAndPlay(shortFile);
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices, (std::vector<V>{V::Aborted, V::Successful}));
}

TEST_F(FluidMusic, APlayOverAPlayingSongSupersedesAndOpenAborts) {
    openAndPlay(longFile);
    player.Notify = true;
    player.Play();
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    openAndPlay(shortFile);  // closes the long song first
    ASSERT_TRUE(waitForNotices(3));
    EXPECT_EQ(notices, (std::vector<V>{V::Superseded, V::Aborted, V::Successful}));
}

TEST_F(FluidMusic, AFileThatIsNoSongFailsAndAMissingOneCannotBeOpened) {
    openAndPlay(dir.write("noise.mid", TBytes(100, 0x55)));
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, (std::vector<V>{V::Failure}));
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);

    player.FileName = (dir.path() / "missing.mid").string();
    EXPECT_THROW(player.Open(), EPlatformError);
    EXPECT_EQ(player.Mode(), TMPMode::NotOpen);
}

class FluidMusicWithoutSoundfont : public FluidMusic {
protected:
    FluidMusicWithoutSoundfont() : FluidMusic({"/nonexistent/kirimiya-test.sf2"}) {}
};

TEST_F(FluidMusicWithoutSoundfont, SongsStillPlayAndEndInSilence) {
    openAndPlay(shortFile);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, (std::vector<V>{V::Successful}));
}

TEST(SongPlan, InstrumentsWhatEachChannelStartsWithAndTheNotes) {
    // Channel 0 changes to a flute before it plays; channel 9 plays the default
    // kit first, then changes kit; channel 1 plays the default piano, then an
    // organ from bank 8; channel 2 only moves a controller.
    const TBytes song = smf({0x00, 0xC0, 0x49, 0x00, 0x90, 0x48, 0x50, 0x00, 0x99, 0x24, 0x60,
                             0x00, 0x91, 0x30, 0x40, 0x10, 0xB1, 0x00, 0x08, 0x00, 0xC1, 0x10,
                             0x00, 0xC9, 0x19, 0x00, 0xB2, 0x07, 0x64, 0x00, 0xFF, 0x2F, 0x00});
    const TSongPlan plan = songPlan(song);
    EXPECT_EQ(plan.instruments,
              (std::vector<TInstrument>{{0, 0x49}, {8, 0x10}, {128, 0x19}, {0, 0}, {128, 0}}));
    for (int channel = 0; channel < TSongPlan::kChannels; ++channel)
        EXPECT_EQ(plan.used[static_cast<std::size_t>(channel)],
                  channel == 0 || channel == 1 || channel == 2 || channel == 9)
            << channel;
    EXPECT_EQ(plan.initial[0], (TInstrument{0, 0x49}));
    EXPECT_EQ(plan.initial[1], (TInstrument{0, 0}));
    EXPECT_EQ(plan.initial[2], std::nullopt);
    EXPECT_EQ(plan.initial[9], (TInstrument{128, 0}));
    EXPECT_TRUE(songPlan(TBytes(10, 0)).instruments.empty());
    // The notes, by the instrument each channel holds when they sound.
    EXPECT_EQ(
        songNotes(song),
        (std::map<TInstrument, std::set<TNote>>{
            {{0, 0x49}, {{0x48, 0x50}}}, {{0, 0}, {{0x30, 0x40}}}, {{128, 0}, {{0x24, 0x60}}}}));
}

}  // namespace
}  // namespace kiri
