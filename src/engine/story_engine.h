// TStoryEngine: the phase machine that plays the pages, the message strip, and the
// steps around them (logo, opening, title, ending) as far as the engine drives them.
//
// The engine works on the main window's controls and state, which it is handed by
// reference: the window owns them, and tests build a window over small story tables
// of their own.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_state.h"
#include "engine/globals.h"
#include "engine/reading.h"
#include "engine/scenario.h"
#include "platform/clock.h"
#include "scene/timed_step.h"

namespace kiri {

class TApplication;
class TEdit;
class TForm;
class TImage;
class TLabel;
class TMenuItem;
class TPaintBox;
class TSoundSystem;

// The controls of the main window that the engine shows, hides, moves and draws on.
struct TStoryControls {
    TForm& form;
    TImage& Image1;
    TImage& Image2;
    TImage& Image3;
    TImage& Image4;
    TImage& Image5;
    TImage& Image6;
    TImage& imageact;
    TImage& Imagelook;
    TImage& Imageget;
    TImage& Imagehit;
    TImage& Imageask;
    TImage& Imageitem;
    std::array<TImage*, kItemCount> inv;  // inv1 at index 0
    TPaintBox& PaintBox1;
    TLabel& Label4;
    TLabel& Labelpc;
    TLabel& openl1;
    TLabel& openl2;
    TEdit& Edit1;
    TEdit& Edit2;
    TMenuItem& save;
    TMenuItem& load;
    TMenuItem& BGMB1;
    TImage& Image7;
    TMenuItem& B1;

    // The inventory icon of an item ("inv" and its number).
    TImage& icon(TItem item) const { return *inv[static_cast<std::size_t>(item - 1)]; }
};

// The state the engine reads and writes, owned by the window.
struct TStoryState {
    TGameState& gameState;
    int& playLayout;
    const std::string& dataDir;
    TStoryGlobals& story;
    TSceneGlobals& scene;
    TSoundSystem& sound;
    const int& fullScreen;
};

class TStoryEngine {
public:
    TStoryEngine(const TScenario& scenario, TApplication& application, TStoryControls controls,
                 TStoryState state);

    // ---- the two drivers
    // The idle handler: the save and load items follow the phase, then one page step.
    void appIdle(bool& done);
    void Timer1Timer();
    // Whether Timer1 has work: the logo, the opening, the ending or an idle animation.
    bool timerWanted() const;
    // An idle step failed and was reported: the failed step counts as finished
    // and the machine moves on.
    void idleStepFailed();

    // ---- page entry
    void enterPage();

    // ---- page steps (phases 1-10) and the two clicks of the message strip
    void sceneOutStep();
    void sceneInStep();
    void portraitInStep();
    void soundStep();
    void musicStep();
    void speakerStep();
    void voiceStep();
    void typingStep();
    void showAllStep();
    void waitClickStep();
    void skipTyping();
    void advancePage();

    // ---- the loaders of the scene subsystem, called by their names
    void loadScenePicture();
    void loadPortrait();

    // ---- before play and after it
    void logoStep();
    void openingStep();
    void showTitleScreen();
    void endingStep();
    void openl1Click();
    void Image2Click();

    // The text colour of a speaker (narration and unknown speakers white).
    static TColor speakerColor(int speaker);

    // Called as the ending starts, for the window to close what must not stay open
    // over it (the slot dialog).
    std::function<void()> onEndingStart;

    // The player's ways of reading (text speed, skipping, auto mode) and the pages
    // read so far. They belong to the player, not to the game: a new game or a
    // load keeps them.
    TReadingOptions reading;
    TReadPages readPages;

private:
    const TPageRecord& row() const;
    int& phase() { return state_.story.phase; }
    void switchToPlayLayout();
    void finishLoad();
    void startEnding();
    // The picture and the text of the ending's first cycle.
    void loadEndingPictures();
    // Prepares typing the row's text: the counters, the pen at the start of the line,
    // and for narration a cleared strip (a speaker's step has cleared it already).
    void prepareTyping(const TPageRecord& page);
    // Types the next piece (one character) of `text`; the last one ends the typing.
    void typePiece(std::string_view text);
    // The page's text is whole on the strip: the page counts as read.
    void textShown();
    // Whether the page on the strip goes by without the player: it was read before
    // this visit, skip mode is on or Ctrl is held, and no box waits for an answer.
    bool skipping() const;
    // Draws CP932 text on the strip; a piece that does not convert draws nothing.
    void drawCp932(int x, int y, std::string_view cp932);
    // Runs a file load of a step; a failure is reported once and gives false.
    bool tryLoad(const std::function<void()>& load);
    TLoadRunner loadRunner();

    const TScenario& scenario_;
    TApplication& app_;
    TStoryControls c_;
    TStoryState state_;
    // The phase whose step the idle call is running, for the failure course.
    int runningStep_ = 0;
    // A failed step counted as finished: the next idle call enters the page again.
    bool resumeEntry_ = false;
    bool loading_ = false;
    // Whether the page whose text types was read before this visit.
    bool pageWasRead_ = false;
    // Ticks the current page has waited for its click, for auto mode.
    int waitTicks_ = 0;
    // The wait step sleeps through the ticks on which nothing changes: the tick of
    // its last call, how many ticks it asked to sleep, and whether that call counted
    // its tick for auto mode (the ticks slept through count alike).
    TMicros waitCallTick_ = 0;
    int waitSleep_ = 1;
    bool waitCounted_ = false;
};

}  // namespace kiri
