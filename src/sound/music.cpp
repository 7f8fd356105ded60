#include "sound/music.h"

#include <algorithm>
#include <filesystem>

#include "platform/menu.h"

namespace kiri {

TSoundSystem::TSoundSystem(TMediaPlayer& player, TSoundPlayer& sounds, TSoundMenu menu,
                           const std::string& dataDir, const int& endingTicks)
    : player_(player), sounds_(sounds), menu_(menu), dataDir_(dataDir), endingTicks_(endingTicks) {}

void TSoundSystem::freshStart() {
    failedPlays_ = 0;
    silenced_ = false;
}

void TSoundSystem::openAndPlay() {
    player_.Notify = false;
    try {
        player_.Open();
    } catch (...) {
        // A track that cannot be opened leaves the music silent: the notice of the
        // stop before it must not try the same file again.
        silenced_ = true;
        throw;
    }
    player_.Notify = true;
    player_.Play();
    player_.Wait = false;
}

void TSoundSystem::playTrack(const std::string& path) {
    freshStart();
    player_.FileName = path;
    openAndPlay();
}

void TSoundSystem::MediaPlayer1Notify(TNotifyValue value) {
    if (endingTicks_ != 0 || globals.musicOn != 1 || silenced_) return;
    if (value == TNotifyValue::Successful) {
        // The track reached its end: it starts again from its beginning.
        failedPlays_ = 0;
        player_.Notify = true;
        player_.Play();
        player_.Wait = false;
        return;
    }
    // A stop or a replaced play opens the player's file (a track change) and plays
    // it; a play that failed is tried again, but not forever.
    //
    // When the player already plays again, whoever stopped the old play has started
    // the next track itself (a page's music, "BGM ON"), and the notice has nothing
    // left to start. Opening again would abort that play, whose notice would open
    // once more, on every tick for ever.
    if (player_.Mode() == TMPMode::Playing) return;
    if (value == TNotifyValue::Failure) {
        if (failedPlays_ == kMaxRetries) return;
        ++failedPlays_;
    }
    openAndPlay();
}

void TSoundSystem::musicStep(int music) {
    if (globals.musicOn != 1) return;
    player_.Notify = false;
    if (music == 99) {
        // The page stops the music, and it stays stopped until a track is started.
        silenced_ = true;
        if (player_.Mode() == TMPMode::Playing) player_.Stop();
        return;
    }
    if (player_.Mode() == TMPMode::Playing) player_.Stop();
    globals.musicPath = dataDir_ + "bgm" + std::to_string(music) + ".mid";
    playTrack(globals.musicPath);
}

void TSoundSystem::soundStep(int sound) {
    playSound("sound" + std::to_string(sound) + ".wav");
}

void TSoundSystem::voiceStep(int voice) {
    // A voice that is missing is skipped without a sound.
    const std::string name = "v" + std::to_string(voice) + ".wav";
    std::error_code ec;
    if (std::filesystem::is_regular_file(dataDir_ + name, ec)) playSound(name);
}

void TSoundSystem::playSound(const std::string& name) {
    lastSound_ = dataDir_ + name;
    sounds_.playSoundAsync(lastSound_);
}

void TSoundSystem::stopSound() {
    sounds_.playSoundAsync("");
}

void TSoundSystem::BGMON1Click() {
    playTrack(globals.musicPath);
    globals.musicOn = 1;
    menu_.BGMON1.setEnabled(false);
    menu_.BGMOFF1.setEnabled(true);
}

void TSoundSystem::BGMOFF1Click() {
    globals.musicOn = 0;
    menu_.BGMON1.setEnabled(true);
    menu_.BGMOFF1.setEnabled(false);
    if (player_.Mode() == TMPMode::Playing) {
        player_.Notify = false;
        player_.Stop();
        player_.Notify = true;
    }
}

void TSoundSystem::ON1Click() {
    globals.effectsOn = 1;
    menu_.ON1.setEnabled(false);
    menu_.OFF1.setEnabled(true);
}

void TSoundSystem::OFF1Click() {
    globals.effectsOn = 0;
    menu_.ON1.setEnabled(true);
    menu_.OFF1.setEnabled(false);
}

void TSoundSystem::setMusicOn(bool on) {
    if (on == (globals.musicOn == 1)) return;
    if (!on) {
        BGMOFF1Click();
    } else if (!globals.musicPath.empty()) {
        BGMON1Click();
    } else {
        globals.musicOn = 1;
        menu_.BGMON1.setEnabled(false);
        menu_.BGMOFF1.setEnabled(true);
    }
}

void TSoundSystem::setMusicVolume(int percent) {
    musicVolume_ = std::clamp(percent, 0, 100);
    player_.setVolume(musicVolume_);
}

void TSoundSystem::setSoundVolume(int percent) {
    soundVolume_ = std::clamp(percent, 0, 100);
    sounds_.setVolume(soundVolume_);
}

void TSoundSystem::startTitleMusic() {
    globals.musicPath = dataDir_ + "bgm1.mid";
    if (globals.musicOn == 1) playTrack(globals.musicPath);
}

void TSoundSystem::switchTrack(const std::string& name) {
    freshStart();
    globals.musicPath = dataDir_ + name;
    player_.FileName = globals.musicPath;
    if (globals.musicOn != 1) return;
    if (player_.Mode() == TMPMode::Playing) {
        player_.Stop();  // its notice opens and plays the new file
    } else {
        // Nothing plays whose notice could start the track (the last one failed,
        // or none was ever opened): start it here.
        openAndPlay();
    }
}

void TSoundSystem::startNewGameMusic() {
    switchTrack("bgm2.mid");
}

void TSoundSystem::startLoadMusic() {
    if (globals.musicOn == 1) switchTrack("bgm2.mid");
}

void TSoundSystem::startEndingMusic() {
    // The ending's track plays whatever the switch says, once: with the ending
    // begun, its notice no longer loops anything.
    player_.Notify = false;
    if (player_.Mode() != TMPMode::NotOpen) player_.Stop();
    player_.FileName = dataDir_ + "bgm3.mid";
    player_.Open();
    player_.Notify = true;
    player_.Play();
}

}  // namespace kiri
