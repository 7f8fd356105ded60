// Before play and after it: the logo, the opening, the title and the ending as the
// engine moves through them. The pictures of the logo fade, the slides, the title
// box and the ending cycles belong to the scene subsystem; until they are in, each
// timer step moves on as its sequence does when it has run to its end.
#include "engine/phases.h"
#include "engine/story_engine.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "sound/music.h"

namespace kiri {

void TStoryEngine::logoStep() {
    phase() = phOpening;
}

void TStoryEngine::openingStep() {
    showTitleScreen();
}

void TStoryEngine::showTitleScreen() {
    tryLoad([this] { state_.sound.startTitleMusic(); });
    phase() = phTitle;
    c_.Image5.show();
    c_.openl1.setCaption("初めから");
    c_.openl2.setCaption("続きから");
    c_.openl1.show();
    c_.openl2.show();
    c_.BGMB1.setEnabled(true);
}

void TStoryEngine::endingStep() {
    phase() = phEndingDone;
}

// New game: the play layout, and the story from its first page with the flags and
// items as the window's creation cleared them.
void TStoryEngine::openl1Click() {
    tryLoad([this] { state_.sound.startNewGameMusic(); });
    c_.Image5.hide();
    c_.Image5.setWidth(320);
    c_.Image5.setHeight(480);
    c_.openl1.hide();
    c_.openl2.hide();
    c_.Image2.hide();
    c_.form.setColor(clBlack);
    for (TImage* image : {&c_.Image2, &c_.Image3}) {
        image->setWidth(480);
        image->setHeight(360);
    }
    for (TImage* image : {&c_.Image4, &c_.imageact, &c_.Imagelook, &c_.Imageask, &c_.Imagehit,
                          &c_.Imageget, &c_.Imageitem})
        image->show();
    state_.scene.hotspotMask = TBitmap();
    state_.scene.sceneCopy = TBitmap();
    state_.gameState.currentPage() = 16;
    phase() = phIdle;
    enterPage();
}

}  // namespace kiri
