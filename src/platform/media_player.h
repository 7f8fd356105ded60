// TMediaPlayer: the music player the game drives, with the operations and the
// completion notices of a 2000s multimedia player component: a file name, Open,
// Play, Stop, Mode, and the Notify and Wait flags of the next command.
//
// The music itself comes from a TMusicBackend: FluidSynth behind the sound device
// in the real program, TFakeMusicBackend in the headless driver and the tests.
// Completion notices never run inside a command: they are posted to the game's
// thread and handled between other handlers, so a stop made by a track change
// takes effect before the notice it causes is handled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace kiri {

enum class TMPMode { NotOpen, Stopped, Playing };

// The result a completion notice carries.
enum class TNotifyValue {
    Successful,  // the command completed; for a play, the song reached its end
    Superseded,  // a later play took over the play that asked for the notice
    Aborted,     // the play was stopped, or its song closed
    Failure,     // the song could not be played
};

// Hands work to the game's thread, where it runs later, in the order posted,
// between other handlers. Must accept calls from any thread: the sound device's
// thread reports the ends of songs through it.
using TPostFn = std::function<void(std::function<void()>)>;

// What makes the music. Every start of playback is a run with a number of its
// own, so that the end of one run is never mistaken for another's.
class TMusicBackend {
public:
    using TEndHandler = std::function<void(std::uint64_t run)>;

    virtual ~TMusicBackend() = default;

    // Called, from any thread, once for every run that reaches the end of its song
    // by itself, and never for a run that stop() or close() ended. An empty
    // handler ends the reports; when this returns, the old handler is not running.
    virtual void setEndHandler(TEndHandler handler) = 0;
    // Closes the open song, then opens fileName. Throws EPlatformError when the
    // file cannot be opened or read; no song is open then.
    virtual void open(const std::string& fileName) = 0;
    // Closes the open song. Returns the run it ended, as stop() does.
    virtual std::optional<std::uint64_t> close() = 0;
    // Starts the open song, or resumes it where stop() left it; after it has ended
    // by itself it starts again from its beginning. Returns the run now playing:
    // the same run when the song was already playing, a new one otherwise, and
    // nothing when no song is open or the file is no song that can be played.
    virtual std::optional<std::uint64_t> play() = 0;
    // Stops the song. Returns the run it ended, or nothing when none was running
    // (a run that has just ended by itself is reported to the end handler).
    virtual std::optional<std::uint64_t> stop() = 0;
    virtual bool playing() const = 0;
    // How loud the music plays, from 0 (silent) to 100 (as the songs were made),
    // from now on, the song playing included. A backend that cannot change its
    // loudness plays at full volume.
    virtual void setVolume(int /*percent*/) {}
};

class TMediaPlayer {
public:
    // The player takes the backend's end reports for its lifetime.
    TMediaPlayer(TMusicBackend& backend, TPostFn post);
    ~TMediaPlayer();
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    std::string FileName;
    // Asks for a completion notice on the next command only: every command clears it.
    bool Notify = false;
    // Whether the next command waits for its completion; every command clears it.
    // Open and Stop complete at once, and a play never blocks the game's thread
    // (the window would freeze), so the flag changes nothing; the game only ever
    // clears it.
    bool Wait = false;
    std::function<void(TNotifyValue)> OnNotify;

    // Closes the open song (a play waiting for its notice is aborted), then opens
    // FileName. Throws the device error when the file cannot be opened.
    void Open();
    // Plays from the current position; a song that has reached its end starts
    // again from its beginning. A play waiting for its notice is superseded.
    // Throws the device error when no song is open.
    void Play();
    // Stops playing (a play waiting for its notice is aborted). Throws the device
    // error when no song is open.
    void Stop();
    TMPMode Mode() const;
    // The music's volume, 0 to 100 %: the backend's, applied at once.
    void setVolume(int percent);

private:
    bool takeNotify();
    void postNotice(TNotifyValue value);
    bool forget(std::uint64_t run);
    void ended(std::optional<std::uint64_t> run, TNotifyValue value);
    void runReachedEnd(std::uint64_t run);

    TMusicBackend& backend_;
    TPostFn post_;
    bool open_ = false;
    // Runs whose end was asked to be told: at most the running one, and one whose
    // end report is still on its way to the game's thread.
    std::vector<std::uint64_t> awaitingEnd_;
    // Work posted to the game's thread holds this weakly and does nothing once the
    // player is gone.
    std::shared_ptr<TMediaPlayer*> self_;
};

// The error the player raises when a command needs an open song and none is.
EPlatformError deviceNotOpenError();

// Reads a whole song file; throws fileOpenError(fileName) when it cannot.
std::vector<std::uint8_t> readSongFile(const std::string& fileName);

// One channel message of a song, with its time in ticks from the start of its track.
struct TMidiEvent {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;  // 0x80 to 0xEF: the kind of message and its channel
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;  // 0 for the one-byte messages
};

// Walks the channel messages of a Standard MIDI File, track after track. Returns
// false, with the walk cut short, when the file is not one the backends can play:
// a format 0 or 1 header with a tick division, and every track present with
// well-formed events.
bool forEachMidiEvent(std::span<const std::uint8_t> file,
                      const std::function<void(const TMidiEvent&)>& onEvent);
bool isPlayableMidi(std::span<const std::uint8_t> file);

// An in-memory backend for the headless driver and the tests: a song "plays"
// until endSong() says it has reached its end. Files are read and checked as the
// real backend reads them, so a missing file and a file that is no song fail the
// same way. Game thread only.
class TFakeMusicBackend final : public TMusicBackend {
public:
    void setEndHandler(TEndHandler handler) override { endHandler_ = std::move(handler); }
    void open(const std::string& fileName) override;
    std::optional<std::uint64_t> close() override;
    std::optional<std::uint64_t> play() override;
    std::optional<std::uint64_t> stop() override;
    bool playing() const override { return running_.has_value(); }
    void setVolume(int percent) override { volume_ = percent; }

    // The song playing reaches its end now. False when none plays.
    bool endSong();
    // The open song's file, empty when none is open.
    const std::string& fileName() const { return fileName_; }
    // The volume last set, in percent.
    int volume() const { return volume_; }

private:
    TEndHandler endHandler_;
    std::string fileName_;
    std::vector<std::uint8_t> song_;
    std::optional<std::uint64_t> running_;
    std::uint64_t lastRun_ = 0;
    int volume_ = 100;
};

}  // namespace kiri
