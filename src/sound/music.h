// Music, effects and voices, and the two menu switches of music and transitions.
//
// Music is one MIDI track at a time through MediaPlayer1, looped by its completion
// notice: a play that ends is played again, and a play that was stopped or replaced
// opens the player's current file and plays it, which is how a track change takes
// effect. Sounds (effects, voices, jingles) go through the one asynchronous call.
#pragma once

#include <string>

#include "platform/media_player.h"
#include "platform/sound.h"

namespace kiri {

class TMenuItem;

// The switches start on at every run, as the window's creation sets them; the
// player's lasting settings turn them off again after it.
struct TSoundGlobals {
    int musicOn = 1;        // 1 = "BGM ON"
    std::string musicPath;  // the track the game means to play; "BGM ON" restarts it
    int effectsOn = 1;      // 1 = transitions are animated; 0 = one copy
};

// The items of the music and effect menus that the switches enable and disable.
struct TSoundMenu {
    TMenuItem& BGMON1;
    TMenuItem& BGMOFF1;
    TMenuItem& ON1;
    TMenuItem& OFF1;
};

class TSoundSystem {
public:
    // A track that fails to play is opened and played again at most this many
    // times in a row; then the music stays silent until the game starts a track.
    static constexpr int kMaxRetries = 3;

    TSoundSystem(TMediaPlayer& player, TSoundPlayer& sounds, TSoundMenu menu,
                 const std::string& dataDir, const int& endingTicks);

    TSoundGlobals globals;

    // Makes `path` the player's file, opens and plays it with a completion notice.
    void playTrack(const std::string& path);
    void MediaPlayer1Notify(TNotifyValue value);

    // The sound side of the page steps (phases 5, 4 and 7) for the row's number.
    void musicStep(int music);
    void soundStep(int sound);
    void voiceStep(int voice);

    void BGMON1Click();
    void BGMOFF1Click();
    void ON1Click();
    void OFF1Click();

    // The music switch as the player's lasting settings set it: as its menu items
    // do, except that music switched on before the game chose a track has none to
    // start again.
    void setMusicOn(bool on);

    // The volumes of the music and of the sounds (effects, voices, jingles), 0 to
    // 100 %, applied at once; a value outside is taken as the nearest end.
    void setMusicVolume(int percent);
    void setSoundVolume(int percent);
    int musicVolume() const { return musicVolume_; }
    int soundVolume() const { return soundVolume_; }

    // The track changes of the title, a new game, a load and the ending.
    void startTitleMusic();
    void startNewGameMusic();
    void startLoadMusic();
    void startEndingMusic();

    // dataDir + name, played without waiting.
    void playSound(const std::string& name);
    // Silences the sound playing; the last sound played stays on record.
    void stopSound();
    const std::string& lastSound() const { return lastSound_; }

private:
    // The game starts a track on purpose: retries and a stop by the page are over.
    void freshStart();
    // Sets musicPath and the player's file to `name`; a playing track is stopped so
    // that its notice opens the new one, a silent player opens and plays it now.
    void switchTrack(const std::string& name);
    void openAndPlay();

    TMediaPlayer& player_;
    TSoundPlayer& sounds_;
    TSoundMenu menu_;
    const std::string& dataDir_;
    const int& endingTicks_;
    int failedPlays_ = 0;
    // Set by a page's music 99 and by a track that cannot be opened: the notice of
    // the stop before it must not start a track again.
    bool silenced_ = false;
    std::string lastSound_;
    int musicVolume_ = 100;
    int soundVolume_ = 100;
};

}  // namespace kiri
