/*
 * Ties the player's settings to the running game: menu items change them, set and get reach them
 * by name, and a storage carries them over to the next run. The live values stay in the sound
 * system, the engine, the screen and the window; the keeper compares them with a copy of what it
 * last handed to the storage. A change from anywhere is thus found by the next follow(), which has
 * to run after each handler. Nothing is stored before restore() has named the storage, nor after
 * close().
 */
#include "ui/settings_keeper.h"

#include <ostream>

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "platform/application.h"
#include "platform/menu.h"
#include "sound/music.h"
#include "ui/settings_storage.h"

namespace kiri {

namespace {

constexpr std::pair<const char*, TTextSpeed> kSpeedItems[] = {
    {"SpeedSlow1", TTextSpeed::Slow},
    {"SpeedNormal1", TTextSpeed::Normal},
    {"SpeedFast1", TTextSpeed::Fast},
    {"SpeedInstant1", TTextSpeed::Instant},
};

const char* speedCaption(TTextSpeed speed) {
    switch (speed) {
        case TTextSpeed::Slow:
            return "遅い";
        case TTextSpeed::Normal:
            return "普通";
        case TTextSpeed::Fast:
            return "速い";
        case TTextSpeed::Instant:
            return "瞬間";
    }
    return "";
}

std::string scaleCaption(int scale) {
    return scale == 0 ? "自動" : std::to_string(scale) + "倍";
}

std::optional<bool> onOff(std::string_view value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

}  // namespace

// The handlers refer to the objects behind t_ and to the keeper itself, so no item may be clicked
// once either is gone. The follow() at the end only sets the items, since there is no storage yet.
TSettingsKeeper::TSettingsKeeper(TMenuItem& menu, TSettingsTargets targets,
                                 std::function<void()> afterClick)
    : t_(std::move(targets)), afterClick_(std::move(afterClick)) {
    menu.add("SettingsLine1", "-");
    TSoundSystem& sound = t_.sound;
    TReadingOptions& reading = t_.engine.reading;
    TMenuItem& music = menu.add("MusicVolume1", "BGM音量(&M)");
    TMenuItem& sounds = menu.add("SoundVolume1", "効果音量(&V)");
    for (const int v : kVolumeSteps) {
        const std::string caption = std::to_string(v) + "%";
        addChoice(
            music, "MusicVol" + std::to_string(v), caption,
            [&sound, v] { sound.setMusicVolume(v); },
            [&sound, v] { return sound.musicVolume() == v; });
        addChoice(
            sounds, "SoundVol" + std::to_string(v), caption,
            [&sound, v] { sound.setSoundVolume(v); },
            [&sound, v] { return sound.soundVolume() == v; });
    }
    TMenuItem& speed = menu.add("TextSpeed1", "文字速度(&T)");
    for (const auto& [name, value] : kSpeedItems)
        addChoice(
            speed, name, speedCaption(value),
            [&reading, value = value] { reading.textSpeed = value; },
            [&reading, value = value] { return reading.textSpeed == value; });
    TMenuItem& skip = menu.add("ReadSkip1", "既読ｽｷｯﾌﾟ(&K)");
    TMenuItem& autoMode = menu.add("Auto1", "ｵｰﾄ(&A)");
    for (const bool on : {true, false}) {
        const std::string state = on ? "ON" : "OFF";
        addChoice(
            skip, "Skip" + state + "1", "ｽｷｯﾌﾟ " + state, [&reading, on] { reading.skipMode = on; },
            [&reading, on] { return reading.skipMode == on; });
        addChoice(
            autoMode, "Auto" + state + "1", "ｵｰﾄ " + state,
            [&reading, on] { reading.autoMode = on; },
            [&reading, on] { return reading.autoMode == on; });
    }
    TMenuItem& scale = menu.add("Scale1", "画面倍率(&Z)");
    TScreen& screen = t_.app.screen;
    // The menu ends at 3 while set() and the settings file also take 4; with 4 in force, none of
    // these items is disabled.
    for (const int v : kMenuScales)
        addChoice(
            scale, v == 0 ? "ScaleAuto1" : "Scale" + std::to_string(v) + "x", scaleCaption(v),
            [&screen, v] { screen.windowScale = v; },
            [&screen, v] { return screen.windowScale == v; });
    follow();
}

TSettingsKeeper::~TSettingsKeeper() {
    if (closed_ || storage_ == nullptr) return;
    keepSettings();
    keepReadPages();
}

// The handler neither refreshes the items nor stores anything; that is left to afterClick_, which
// must not be empty, as calling an empty std::function throws. The item's address is kept for
// follow(), so the menu must not move or delete the item.
void TSettingsKeeper::addChoice(TMenuItem& parent, std::string name, std::string caption,
                                std::function<void()> choose, std::function<bool()> current) {
    TMenuItem& item = parent.add(std::move(name), std::move(caption),
                                 [this, choose = std::move(choose)](TComponent&) {
                                     choose();
                                     afterClick_();
                                 });
    choices_.push_back({&item, std::move(current)});
}

// Each file has its own try block, so a damaged settings file does not cost the player the read
// pages. The storage and the stream are kept as pointers and must outlive their use by the keeper.
void TSettingsKeeper::restore(TSettingsStorage& storage, std::ostream& warnings) {
    storage_ = &storage;
    warnings_ = &warnings;
    TSettings settings;
    try {
        if (const auto text = storage.load(kSettingsFile)) {
            const TSettingsRead read = readSettings(*text);
            if (read.problem) {
                warn(storage.where(kSettingsFile) + " " + *read.problem +
                         "; the game starts with its default settings",
                     settingsWarned_);
            }
            settings = read.settings;
        }
    } catch (const ESettingsStorageError& e) {
        warn(storage.where(kSettingsFile) + " " + e.what() +
                 "; the game starts with its default settings",
             settingsWarned_);
    }
    TReadPages pages;
    try {
        if (const auto bytes = storage.load(kReadPagesFile)) {
            const TReadPages::TRead read = TReadPages::fromBytes(*bytes);
            if (read.problem) {
                warn(storage.where(kReadPagesFile) + " " + *read.problem +
                         "; no page counts as read",
                     pagesWarned_);
            }
            pages = read.pages;
        }
    } catch (const ESettingsStorageError& e) {
        warn(storage.where(kReadPagesFile) + " " + e.what() + "; no page counts as read",
             pagesWarned_);
    }
    apply(settings);
    // Taken from the game and not from settings, so that what really took effect counts as kept.
    // The follow() below then finds no difference, and a damaged file stays as it is until a
    // setting changes.
    kept_ = current();
    t_.engine.readPages = pages;
    keptPages_ = pages;
    follow();
}

TSettings TSettingsKeeper::current() const {
    TSettings s;
    s.music = t_.sound.globals.musicOn == 1;
    s.effects = t_.sound.globals.effectsOn == 1;
    s.fullScreen = t_.fullScreen == 1;
    s.windowScale = t_.app.screen.windowScale;
    s.musicVolume = t_.sound.musicVolume();
    s.soundVolume = t_.sound.soundVolume();
    s.textSpeed = t_.engine.reading.textSpeed;
    return s;
}

void TSettingsKeeper::apply(const TSettings& settings) {
    // As the menus would: a track that cannot start is reported in the error box.
    t_.app.runHandler(TStepSource::Event, [&] {
        TSoundSystem& sound = t_.sound;
        sound.setMusicOn(settings.music);
        // Effects, volumes and full screen are touched only when they differ, so a change of text
        // speed does not switch the screen or set the volumes again.
        if (settings.effects != (sound.globals.effectsOn == 1))
            settings.effects ? sound.ON1Click() : sound.OFF1Click();
        if (settings.musicVolume != sound.musicVolume()) sound.setMusicVolume(settings.musicVolume);
        if (settings.soundVolume != sound.soundVolume()) sound.setSoundVolume(settings.soundVolume);
        t_.engine.reading.textSpeed = settings.textSpeed;
        t_.app.screen.windowScale = settings.windowScale;
        if (settings.fullScreen != (t_.fullScreen == 1)) t_.switchFullScreen(settings.fullScreen);
    });
}

// skip and auto are not part of TSettings and so do not reach the file. The others are tried on a
// copy: with a volume of 100, set("soundvolume", "120") is refused before apply(), and the game
// keeps 100.
std::optional<std::string> TSettingsKeeper::set(std::string_view name, std::string_view value) {
    TReadingOptions& reading = t_.engine.reading;
    if (name == "skip" || name == "auto") {
        const auto on = onOff(value);
        if (!on) return std::string(name) + " is on or off, not " + std::string(value);
        (name == "skip" ? reading.skipMode : reading.autoMode) = *on;
    } else {
        TSettings settings = current();
        if (auto problem = setSetting(settings, name, value)) return problem;
        apply(settings);
    }
    follow();
    return std::nullopt;
}

std::optional<std::string> TSettingsKeeper::get(std::string_view name) const {
    const TReadingOptions& reading = t_.engine.reading;
    if (name == "skip") return reading.skipMode ? "on" : "off";
    if (name == "auto") return reading.autoMode ? "on" : "off";
    return settingText(current(), name);
}

void TSettingsKeeper::follow() {
    // The choice in force is disabled and the others can be clicked. A volume of 30, set by a
    // script, matches none of the steps, so all five items are enabled.
    for (const TChoice& choice : choices_) choice.item->setEnabled(!choice.current());
    if (closed_ || storage_ == nullptr) return;
    keepSettings();
    // Pages go by quickly while the story plays: they are kept once it waits for
    // the player.
    if (!isPageStep(t_.phase)) keepReadPages();
}

// closed_ makes a later follow() stop before storing, so when the window then leaves full screen
// the file still says fullscreen=on. The destructor writes nothing more either.
void TSettingsKeeper::close() {
    if (closed_) return;
    if (storage_ != nullptr) {
        keepSettings();
        keepReadPages();
    }
    closed_ = true;
}

void TSettingsKeeper::keepSettings() {
    const TSettings now = current();
    if (now == kept_) return;
    // Marked as kept before the attempt, so a storage that fails is tried again only after another
    // change, not at each follow().
    kept_ = now;
    try {
        storage_->store(kSettingsFile, settingsText(now));
    } catch (const ESettingsStorageError& e) {
        warn(storage_->where(kSettingsFile) + " " + e.what() +
                 "; the settings last for this run only",
             settingsWarned_);
    }
}

// The destructor calls this too, so a storage error has to be caught here: an exception that left
// the destructor would end the program.
void TSettingsKeeper::keepReadPages() {
    const TReadPages& pages = t_.engine.readPages;
    if (pages == keptPages_) return;
    keptPages_ = pages;
    try {
        storage_->store(kReadPagesFile, pages.bytes());
    } catch (const ESettingsStorageError& e) {
        warn(storage_->where(kReadPagesFile) + " " + e.what() +
                 "; the pages read last for this run only",
             pagesWarned_);
    }
}

// Loading and storing a file share one flag: after a complaint about loading it, a later failure
// to store it is not reported.
void TSettingsKeeper::warn(const std::string& line, bool& said) {
    if (said || warnings_ == nullptr) return;
    said = true;
    *warnings_ << "kirimiya: " << line << std::endl;
}

}  // namespace kiri
