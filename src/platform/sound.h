// The one asynchronous sound call of the game: effects, voices and jingles are WAV
// files played without waiting, one at a time.
#pragma once

#include <string>
#include <vector>

namespace kiri {

class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    // Starts the sound of fileName and returns at once; the sound playing is cut
    // off. An empty name only stops the sound playing. A file that cannot be
    // played sounds a short default sound instead, never silence.
    virtual void playSoundAsync(const std::string& fileName) = 0;
    // How loud sounds play, from 0 (silent) to 100 (as the files hold them), from
    // now on, the sound playing included. A player that cannot change its loudness
    // plays at full volume.
    virtual void setVolume(int /*percent*/) {}
};

// Records the calls instead of sounding them: the headless driver and the tests.
class TRecordingSoundPlayer final : public TSoundPlayer {
public:
    void playSoundAsync(const std::string& fileName) override { played.push_back(fileName); }
    void setVolume(int percent) override { volume = percent; }

    // Every call's file name in order; an empty name is a stop.
    std::vector<std::string> played;
    // The volume last set, in percent.
    int volume = 100;
};

}  // namespace kiri
