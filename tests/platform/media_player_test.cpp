#include "platform/media_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace kiri {
namespace {

using TBytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

void putBe32(TBytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

TBytes midiChunk(const char* id, const TBytes& body) {
    TBytes out(id, id + 4);
    putBe32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A Standard MIDI File: header (format, track count, division) and the tracks.
TBytes midiFile(const std::vector<TBytes>& tracks, unsigned format = 0, unsigned division = 96,
                std::size_t trackCount = 0) {
    const unsigned count = static_cast<unsigned>(trackCount ? trackCount : tracks.size());
    TBytes file = midiChunk(
        "MThd", {0, static_cast<std::uint8_t>(format), 0, static_cast<std::uint8_t>(count),
                 static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
    for (const TBytes& t : tracks) {
        const TBytes chunk = midiChunk("MTrk", t);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

// One note, then the end of the track.
const TBytes kNoteTrack = {0x00, 0xC0, 0x00,  // program 0
                           0x00, 0x90, 0x3C, 0x40,
                           0x60, 0x3C, 0x00,  // note on, off by running status
                           0x00, 0xFF, 0x2F, 0x00};

// The game's thread, as the tests see it: posted work waits here until drained.
struct TQueue {
    std::deque<std::function<void()>> work;
    TPostFn post() {
        return [this](std::function<void()> f) { work.push_back(std::move(f)); };
    }
    void drain() {
        while (!work.empty()) {
            auto f = std::move(work.front());
            work.pop_front();
            f();
        }
    }
};

class MediaPlayerTest : public ::testing::Test {
protected:
    MediaPlayerTest() {
        dir_ = fs::temp_directory_path() /
               ("media_player_test_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        player.OnNotify = [this](TNotifyValue v) { notices.push_back(v); };
    }
    ~MediaPlayerTest() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const TBytes& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir_ / name).string();
    }
    std::string song(const std::string& name) { return write(name, midiFile({kNoteTrack})); }

    void openAndPlay(const std::string& file, bool notify = true) {
        player.FileName = file;
        player.Open();
        player.Notify = notify;
        player.Play();
    }

    fs::path dir_;
    TQueue queue;
    TFakeMusicBackend backend;
    TMediaPlayer player{backend, queue.post()};
    std::vector<TNotifyValue> notices;
};

using V = TNotifyValue;

TEST_F(MediaPlayerTest, ANaturalEndIsSuccessfulAndArrivesThroughTheQueue) {
    EXPECT_EQ(player.Mode(), TMPMode::NotOpen);
    player.FileName = song("bgm1.mid");
    player.Open();
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    player.Notify = true;
    player.Play();
    EXPECT_FALSE(player.Notify);  // the flag is for one command only
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    ASSERT_TRUE(backend.endSong());
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    EXPECT_TRUE(notices.empty());
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Successful}));

    // A play that did not ask for a notice ends without one.
    player.Play();
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    backend.endSong();
    queue.drain();
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(MediaPlayerTest, StopAbortsThePlayAndReportsItselfWhenAsked) {
    openAndPlay(song("a.mid"));
    player.Stop();
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    EXPECT_TRUE(notices.empty());  // never from inside the command
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Aborted}));

    // With the flag set, the stop itself completes successfully, after the abort.
    notices.clear();
    player.Notify = true;
    player.Play();
    player.Notify = true;
    player.Stop();
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Aborted, V::Successful}));

    // A stopped play has nothing left to report.
    notices.clear();
    EXPECT_FALSE(backend.endSong());
    player.Stop();
    queue.drain();
    EXPECT_TRUE(notices.empty());
}

TEST_F(MediaPlayerTest, ANewPlaySupersedesTheOneWaitingAndOpenAbortsIt) {
    openAndPlay(song("a.mid"));
    player.Notify = true;
    player.Play();  // the song goes on; the notice now belongs to this command
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    backend.endSong();
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Superseded, V::Successful}));

    notices.clear();
    player.Notify = true;
    player.Play();
    player.FileName = song("b.mid");
    player.Notify = true;
    player.Open();
    EXPECT_EQ(backend.fileName(), player.FileName);
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Aborted, V::Successful}));
}

TEST_F(MediaPlayerTest, AnEndAlreadyReachedWinsOverALaterStopOrPlay) {
    // The song ends on the sound device's thread; the game stops it before the
    // report is handled. The song did end: one successful notice, no abort.
    openAndPlay(song("a.mid"));
    backend.endSong();
    player.Stop();
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Successful}));

    // The same with a new play in between: the old play's end is still told, and
    // the new play keeps its own notice.
    notices.clear();
    player.Notify = true;
    player.Play();
    backend.endSong();
    player.Notify = true;
    player.Play();
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Successful}));
    backend.endSong();
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Successful, V::Successful}));
}

TEST_F(MediaPlayerTest, AFileThatIsNoSongFailsToPlay) {
    player.FileName = write("noise.mid", TBytes{'R', 'I', 'F', 'F', 0, 0, 0, 0});
    player.Open();  // the file can be read: opening succeeds
    player.Notify = true;
    player.Play();
    EXPECT_EQ(player.Mode(), TMPMode::Stopped);
    player.Play();  // no notice asked for, none given
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Failure}));
}

TEST_F(MediaPlayerTest, DeviceErrors) {
    EXPECT_THROW(player.Stop(), EPlatformError);
    EXPECT_THROW(player.Play(), EPlatformError);

    openAndPlay(song("a.mid"));
    player.FileName = (dir_ / "missing.mid").string();
    player.Notify = true;
    try {
        player.Open();
        ADD_FAILURE() << "opened a missing file";
    } catch (const EPlatformError& e) {
        EXPECT_EQ(std::string(e.what()), fileOpenError(player.FileName).what());
    }
    // The old song was closed first; the failed open leaves nothing open.
    EXPECT_EQ(player.Mode(), TMPMode::NotOpen);
    EXPECT_THROW(player.Stop(), EPlatformError);
    queue.drain();
    EXPECT_EQ(notices, (std::vector<V>{V::Aborted}));
}

TEST_F(MediaPlayerTest, NoticesPostedBeforeThePlayerWentAwayAreDropped) {
    TQueue q;
    {
        TMediaPlayer p(backend, q.post());
        p.OnNotify = [this](TNotifyValue v) { notices.push_back(v); };
        p.FileName = song("a.mid");
        p.Open();
        p.Notify = true;
        p.Play();
        p.Stop();
    }
    EXPECT_FALSE(backend.playing());  // the player closes its song
    q.drain();
    EXPECT_TRUE(notices.empty());
}

// The game's looping handler, as its music code uses the player: a natural end
// plays the track again; any other notice opens and plays the current file name.
TEST_F(MediaPlayerTest, TheLoopingHandlerRepeatsTracksAndStartsTheNextAfterAStop) {
    int plays = 0;
    player.OnNotify = [&](TNotifyValue v) {
        notices.push_back(v);
        if (v != V::Successful) {
            player.Notify = false;
            player.Open();
        }
        player.Notify = true;
        player.Play();
        player.Wait = false;
        ++plays;
    };
    const std::string title = song("bgm1.mid");
    const std::string play = song("bgm2.mid");
    player.FileName = title;  // the title's track, as the game starts one
    player.Notify = false;
    player.Open();
    player.Notify = true;
    player.Play();
    backend.endSong();
    queue.drain();
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    EXPECT_EQ(backend.fileName(), title);

    // A new game: stop, change the file name; the abort notice starts the new track.
    player.Stop();
    player.FileName = play;
    queue.drain();
    EXPECT_EQ(backend.fileName(), play);
    EXPECT_EQ(player.Mode(), TMPMode::Playing);
    EXPECT_EQ(notices, (std::vector<V>{V::Successful, V::Aborted}));
    EXPECT_EQ(plays, 2);  // and nothing more: the handler does not feed itself
    EXPECT_TRUE(queue.work.empty());
}

TEST(Midi, PlayableFilesAndMalformedOnes) {
    const struct {
        const char* what;
        TBytes file;
        bool playable;
    } cases[] = {
        {"one note", midiFile({kNoteTrack}), true},
        {"two tracks", midiFile({kNoteTrack, kNoteTrack}, 1), true},
        {"no events at all", midiFile({{}}), true},
        {"sysex and meta keep running status",
         midiFile({{0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0xFF, 0x01, 0x00, 0x10,
                    0x3C, 0x00}}),
         true},
        {"empty", {}, false},
        {"not MIDI", TBytes(20, 'x'), false},
        {"format 2", midiFile({kNoteTrack}, 2), false},
        {"time-code division", midiFile({kNoteTrack}, 0, 0xE728), false},
        {"zero division", midiFile({kNoteTrack}, 0, 0), false},
        {"no tracks", midiFile({}, 0, 96, 0), false},
        {"fewer tracks than the header says", midiFile({kNoteTrack}, 1, 96, 2), false},
        {"track cut off",
         [] {
             TBytes f = midiFile({kNoteTrack});
             f.pop_back();
             return f;
         }(),
         false},
        {"data byte without status", midiFile({{0x00, 0x3C, 0x40}}), false},
        {"note without its velocity", midiFile({{0x00, 0x90, 0x3C}}), false},
        {"status byte where data belongs", midiFile({{0x00, 0x90, 0x3C, 0x90}}), false},
        {"five-byte delta time", midiFile({{0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 0x00}}), false},
        {"meta longer than its track", midiFile({{0x00, 0xFF, 0x01, 0x05, 'a'}}), false},
        {"real-time byte", midiFile({{0x00, 0xF8}}), false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_EQ(isPlayableMidi(tc.file), tc.playable);
    }
    // The walk gives every channel message with its tick, running status resolved.
    std::vector<std::vector<unsigned>> events;
    ASSERT_TRUE(forEachMidiEvent(midiFile({kNoteTrack}), [&](const TMidiEvent& e) {
        events.push_back({e.tick, e.status, e.data1, e.data2});
    }));
    EXPECT_EQ(events, (std::vector<std::vector<unsigned>>{
                          {0, 0xC0, 0, 0}, {0, 0x90, 0x3C, 0x40}, {0x60, 0x90, 0x3C, 0}}));
    // Chunks of other kinds between the tracks are skipped.
    TBytes withAlien = midiFile({kNoteTrack}, 0, 96);
    const TBytes alien = midiChunk("XFIH", {1, 2, 3});
    withAlien.insert(withAlien.begin() + 14, alien.begin(), alien.end());
    EXPECT_TRUE(isPlayableMidi(withAlien));
}

}  // namespace
}  // namespace kiri
