#include "engine/story_engine.h"

#include "engine/phases.h"
#include "engine/rooms.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/paint_box.h"
#include "scene/idle_animation.h"
#include "sound/music.h"

namespace kiri {

namespace {

// appIdle's marker for a page entry that it runs after a failed step.
constexpr int kResumedEntry = -1;

void fillBlack(TImage& image, const TRect& r) {
    TCanvas& canvas = image.canvas();
    canvas.brush.color = clBlack;
    canvas.fillRect(r);
}

}  // namespace

TStoryEngine::TStoryEngine(const TScenario& scenario, TApplication& application,
                           TStoryControls controls, TStoryState state)
    : scenario_(scenario), app_(application), c_(controls), state_(state) {}

const TPageRecord& TStoryEngine::row() const {
    return scenario_.page(state_.gameState.currentPage());
}

// ---------------------------------------------------------------- the drivers

// The loop calls the idle handler only while there is work: after input, and on
// every tick for which the last call left `done` false. The engine asks for the next
// tick only while a page step is pending (phases 1 to 10), so a screen that waits
// for the player costs nothing; in free play and before or after play the idle call
// runs once after each input, which is all the save and load items need.
void TStoryEngine::appIdle(bool& done) {
    const auto followPhase = [this] {
        c_.save.setEnabled(phase() == phIdle);
        c_.load.setEnabled(phase() == phIdle);
    };
    followPhase();
    if (resumeEntry_) {
        resumeEntry_ = false;
        runningStep_ = kResumedEntry;
        done = false;  // a failure here still leaves the next call armed
        enterPage();
    } else if (isPageStep(phase())) {
        runningStep_ = phase();
        done = false;
        switch (phase()) {
            case phSceneOut:
                sceneOutStep();
                break;
            case phSceneIn:
                sceneInStep();
                break;
            case phPortraitIn:
                portraitInStep();
                break;
            case phSound:
                soundStep();
                break;
            case phMusic:
                musicStep();
                break;
            case phSpeaker:
                speakerStep();
                break;
            case phVoice:
                voiceStep();
                break;
            case phTyping:
                typingStep();
                break;
            case phShowAll:
                showAllStep();
                break;
            case phWaitClick:
                waitClickStep();
                break;
        }
    }
    // A step that ends the page changes the phase: the items follow at once rather
    // than at the next input.
    followPhase();
    done = !isPageStep(phase()) && !resumeEntry_;
}

void TStoryEngine::Timer1Timer() {
    animationTick(state_.scene, c_.Image1, c_.Image3);
    switch (phase()) {
        case phLogo:
            logoStep();
            break;
        case phOpening:
            openingStep();
            break;
        case phEnding:
            endingStep();
            break;
        default:
            break;
    }
}

// Timer1 has a 1 ms interval, so while it is enabled the loop ticks 64 times a
// second. It is enabled only while it has something to do, so that a still screen
// wakes nothing: during the logo, the opening and the ending, and while an idle
// animation plays. The window applies this after every handler.
bool TStoryEngine::timerWanted() const {
    const int p = state_.story.phase;
    return p == phLogo || p == phOpening || p == phEnding || state_.scene.activeAnim > 0;
}

// What a failed step leaves behind, once its error has been shown:
// - phase 1 (the scene load failed): the step counts as done, the wipe-in follows
//   and shows what the scene buffer held before;
// - phase 10: the wait goes on, and a click still leads to the next page;
// - every other step: it counts as done, and the next idle call enters the page
//   again from it, so the later steps of the page still play;
// - that page entry itself failing (a page the tables do not hold): the page is
//   given up and the game is left in free play.
void TStoryEngine::idleStepFailed() {
    if (loading_) return;  // tryLoad reports and recovers on its own
    TStoryGlobals& s = state_.story;
    switch (runningStep_) {
        case kResumedEntry:
            s.phase = phIdle;
            break;
        case phSceneOut:
            s.phase = phSceneIn;
            s.wipeStep = 1;
            break;
        case phWaitClick:
            break;
        default:
            s.phase = runningStep_;
            s.wipeStep = 1;
            resumeEntry_ = true;
            break;
    }
}

bool TStoryEngine::tryLoad(const std::function<void()>& load) {
    bool loaded = false;
    loading_ = true;
    app_.runHandler(TStepSource::Idle, [&] {
        load();
        loaded = true;
    });
    loading_ = false;
    return loaded;
}

// ---------------------------------------------------------------- page entry

void TStoryEngine::enterPage() {
    TGameState& gs = state_.gameState;
    TStoryGlobals& s = state_.story;
    if (state_.scene.endingTicks != 0) return;
    if (gs.currentPage() == kEndingPage) {
        startEnding();
    } else if (state_.playLayout == 0) {
        switchToPlayLayout();
    }
    if (gs.slotMode() == 2) finishLoad();

    // Each rule fires at most once per page: P is the step that just finished, and
    // only later steps can follow it.
    const TPageRecord& page = row();
    const int P = s.phase;
    if (P == phIdle) pageWasRead_ = false;
    if (P == phIdle && page.scene > 0) {
        s.phase = phSceneOut;
    } else if (P < phPortraitIn && page.portrait > 0) {
        s.phase = phPortraitIn;
        // Without its portrait the page goes on with its next step.
        if (!tryLoad([this] { loadPortrait(); })) enterPage();
    } else if (P < phSound && page.sound > 0) {
        s.phase = phSound;
    } else if (P < phMusic && page.music > 0) {
        s.phase = phMusic;
    } else if (P < phSpeaker && page.speaker > 0) {
        s.phase = phSpeaker;
        s.penX = s.textLeft;
        s.penY = s.textTop;
    } else if (P < phVoice && page.voice > 0) {
        s.phase = phVoice;
    } else if (P < phTyping && page.messageNo > 0) {
        s.phase = phTyping;
        prepareTyping(page);
    } else if (P < phWaitClick && page.nextPage > 0) {
        s.phase = phWaitClick;
        s.waitFrame = 0;
        waitTicks_ = 0;
        waitSleep_ = 1;
        waitCounted_ = false;
    } else if (P < 15) {
        s.phase = phIdle;
    }
    // Skipping ends where the player acts: in free play, at the title, the ending.
    if (!isPageStep(s.phase)) reading.skipMode = false;
}

void TStoryEngine::prepareTyping(const TPageRecord& page) {
    TStoryGlobals& s = state_.story;
    pageWasRead_ = readPages.contains(state_.gameState.currentPage());
    // Skip mode stops at the first page the player has not read.
    if (!pageWasRead_) reading.skipMode = false;
    s.messageLength = static_cast<int>(scenario_.message(page.messageNo).size());
    s.typePos = 1;
    s.lineColumn = 1;
    if (page.speaker == 0) {
        // Narration clears the strip itself; a speaker's step has done it already.
        fillBlack(c_.Image4, {0, 0, c_.Image4.width(), c_.Image4.height()});
        s.penY = s.textTop;
    }
    s.penX = s.textLeft;
}

void TStoryEngine::switchToPlayLayout() {
    c_.Image5.hide();
    c_.Image5.setWidth(320);
    c_.Image5.setHeight(480);
    c_.openl1.hide();
    c_.openl2.hide();
    c_.Image2.hide();
    c_.Image2.setWidth(480);
    c_.Image2.setHeight(360);
    c_.Image3.setWidth(480);
    c_.Image3.setHeight(360);
    c_.form.setColor(clBlack);
    for (TImage* image : {&c_.Image1, &c_.Image4, &c_.imageact, &c_.Imagelook, &c_.Imageask,
                          &c_.Imagehit, &c_.Imageget, &c_.Imageitem})
        image->show();
    state_.scene.hotspotMask = TBitmap();
    state_.scene.sceneCopy = TBitmap();
    state_.playLayout = 1;
}

// A load has just replaced the game state: the game resumes at the hub page of
// the loaded page's room, with the music of play.
void TStoryEngine::finishLoad() {
    TGameState& gs = state_.gameState;
    // Music that cannot start stays silent; the load goes on.
    tryLoad([this] { state_.sound.startLoadMusic(); });
    state_.playLayout = 1;
    c_.Labelpc.hide();
    c_.Edit1.hide();
    c_.Label4.hide();
    c_.Edit2.hide();
    const int hub = hubPage(row().room, gs.item(itKnife) == 1, gs.flag(flCaptiveFreed) == 1);
    if (hub != 0) gs.currentPage() = hub;
    gs.slotMode() = 0;
}

void TStoryEngine::startEnding() {
    TSceneGlobals& sc = state_.scene;
    phase() = phEnding;
    if (onEndingStart) onEndingStart();
    for (TImage* image :
         {&c_.imageact, &c_.Imagelook, &c_.Imageget, &c_.Imagehit, &c_.Imageask, &c_.Imageitem})
        image->hide();
    for (TImage* icon : c_.inv) icon->hide();
    c_.Image3.hide();
    c_.Image4.hide();
    c_.PaintBox1.hide();
    c_.Image1.hide();
    for (auto [image, left] : {std::pair{&c_.Image6, 0}, std::pair{&c_.Image2, 320}}) {
        image->setWidth(320);
        image->setHeight(480);
        fillBlack(*image, {0, 0, 320, 480});
        image->setLeft(left);
        image->setTop(0);
        image->show();
    }
    c_.Image3.setWidth(320);
    c_.Image3.setHeight(480);
    sc.hotspotMask.setSize(320, 480);
    sc.sceneCopy.setSize(320, 480);
    c_.Image4.setWidth(320);
    c_.Image4.setHeight(480);
    loadEndingPictures();
    sc.endingPicture = 1;
    state_.story.wipeStep = 1;
    tryLoad([this] { state_.sound.startEndingMusic(); });
    c_.BGMB1.setEnabled(false);
    sc.endingTicks = 1;
}

}  // namespace kiri
