// Before play and after it: the logo, the opening, the title and the ending as the
// engine moves through them. The pictures of each belong to the scene subsystem;
// the engine keeps the phases, the pauses, the sounds and the menus.
#include "engine/phases.h"
#include "engine/story_engine.h"
#include "platform/application.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "scene/ending.h"
#include "scene/logo.h"
#include "scene/opening.h"
#include "scene/title.h"
#include "sound/music.h"

namespace kiri {

namespace {

TTitleControls titleControls(TStoryControls& c) {
    return {c.Image2, c.Image3, c.Image5, c.openl1, c.openl2};
}

TEndingControls endingControls(TStoryControls& c) {
    return {c.Image2, c.Image3, c.Image4, c.Image6, c.Image7, c.PaintBox1};
}

}  // namespace

TLoadRunner TStoryEngine::loadRunner() {
    return [this](const std::function<void()>& load) { return tryLoad(load); };
}

void TStoryEngine::logoStep() {
    const TTimedStep step = logoTick(state_.scene, c_.Image2);
    if (step.finished) phase() = phOpening;
    app_.pause(step.pauseMs);
}

void TStoryEngine::openingStep() {
    const TTimedStep step = openingTick(state_.scene, c_.Image2, state_.dataDir, loadRunner());
    // A slide's sound cuts off the one before it.
    if (!step.sound.empty()) state_.sound.playSound(step.sound);
    if (step.finished) showTitleScreen();
    app_.pause(step.pauseMs);
}

void TStoryEngine::showTitleScreen() {
    tryLoad([this] { state_.sound.startTitleMusic(); });
    phase() = phTitle;
    showTitle(titleControls(c_), state_.scene, state_.dataDir, loadRunner());
    c_.BGMB1.setEnabled(true);
}

// A click on the picture: on the title it hides or shows the menu box, so the
// whole picture can be seen; during the logo or the slides it goes straight to
// the title and silences their sound.
void TStoryEngine::Image2Click() {
    if (phase() == phTitle) toggleTitleBox(titleControls(c_));
    if (phase() == phLogo || phase() == phOpening) {
        showTitleScreen();
        state_.sound.stopSound();
    }
}

void TStoryEngine::endingStep() {
    const TTimedStep step = endingTick(endingControls(c_), state_.scene, state_.story.wipeStep,
                                       state_.dataDir, loadRunner());
    if (step.finished) {
        // In full screen the item stays as the mode left it.
        if (state_.fullScreen == 0) c_.B1.setEnabled(false);
        phase() = phEndingDone;
    }
    app_.pause(step.pauseMs);
}

void TStoryEngine::loadEndingPictures() {
    const TEndingControls c = endingControls(c_);
    loadEndingPicture(c, state_.scene, 1, state_.dataDir, loadRunner());
    loadEndingText(c, 1, state_.dataDir, loadRunner());
}

// New game: the play layout, and the story from its first page with the flags and
// items as the window's creation cleared them.
void TStoryEngine::openl1Click() {
    tryLoad([this] { state_.sound.startNewGameMusic(); });
    // The same layout that page entry would set up for a game not yet in play.
    switchToPlayLayout();
    state_.gameState.currentPage() = 16;
    phase() = phIdle;
    enterPage();
}

}  // namespace kiri
