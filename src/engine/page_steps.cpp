// The page steps around the text: the scene and portrait changes, the effect,
// music and voice steps, the wait for the click and the click that ends it.
//
// The blinds wipes, the revealed item icons, the code puzzle controls, the room
// rules behind the scene picture and the idle animations belong to the scene
// subsystem. Until they are in, a scene or portrait change is the single load and
// copy that the transitions make with effects off.
#include <string>

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "platform/image.h"
#include "platform/image_pack.h"
#include "platform/paint_box.h"
#include "sound/music.h"

namespace kiri {

void TStoryEngine::sceneOutStep() {
    // A scene that cannot be loaded has been reported; the old one comes back in.
    tryLoad([this] { loadScenePicture(); });
    phase() = phSceneIn;
    state_.story.wipeStep = 1;
}

void TStoryEngine::sceneInStep() {
    const TRect& r = state_.scene.sceneRect;
    c_.Image1.canvas().copyRect(r, c_.Image2.picture(), r);
    if (state_.scene.pendingAnim > 0) state_.scene.activeAnim = state_.scene.pendingAnim;
    enterPage();
}

void TStoryEngine::portraitInStep() {
    const TRect& r = state_.scene.sceneRect;
    c_.Image1.canvas().copyRect(r, c_.Image3.picture(), r);
    if (state_.scene.pendingAnim > 0) state_.scene.activeAnim = state_.scene.pendingAnim;
    enterPage();
}

void TStoryEngine::soundStep() {
    state_.sound.soundStep(row().sound);
    enterPage();
}

void TStoryEngine::musicStep() {
    // A track that cannot be opened has been reported; the page goes on without it.
    tryLoad([this] { state_.sound.musicStep(row().music); });
    enterPage();
}

void TStoryEngine::voiceStep() {
    state_.sound.voiceStep(row().voice);
    enterPage();
}

void TStoryEngine::waitClickStep() {
    TStoryGlobals& s = state_.story;
    c_.PaintBox1.setBounds(c_.Image4.left() + s.waitIconX + 5, c_.Image4.top() + s.waitIconY, 32,
                           32);
    c_.PaintBox1.show();
    // Frames 1, -, 2, -, 3, -, -, -: where nothing is drawn the last frame stays.
    if (s.waitFrame % 2 == 0 && s.waitFrame <= 4)
        c_.PaintBox1.canvas().draw(0, 0, s.waitIcons[static_cast<std::size_t>(s.waitFrame / 2)]);
    s.waitFrame = (s.waitFrame + 1) % 8;
}

void TStoryEngine::advancePage() {
    TGameState& gs = state_.gameState;
    c_.PaintBox1.hide();
    TCanvas& canvas = c_.PaintBox1.canvas();
    canvas.brush.color = clBlack;
    canvas.fillRect({0, 0, 32, 32});
    // Two items appear only once the player has read the page that gives them.
    if (gs.currentPage() == 346) c_.inv[7]->show();
    if (gs.currentPage() == 79) c_.inv[15]->show();
    const TPageRecord& page = row();
    if (page.voice > 0) state_.sound.playSound("sound00.wav");  // cuts the voice off
    gs.currentPage() = page.nextPage;
    phase() = phIdle;
    enterPage();
}

void TStoryEngine::mainclick() {
    c_.Image1.cursor = crDefault;
    if (phase() == phTyping) {
        skipTyping();
    } else if (phase() == phWaitClick) {
        advancePage();
    }
}

void TStoryEngine::loadScenePicture() {
    const TPageRecord& page = row();
    if (page.scene == 99) return;  // the previous scene stays in the buffer
    TImagePackReader pack(state_.dataDir + "pic" + std::to_string(page.scene) + ".dat");
    pack.readNext(state_.scene.hotspotMask);
    pack.readNext(state_.scene.sceneCopy);
    c_.Image2.canvas().draw(0, 0, state_.scene.sceneCopy);
}

// The portrait is laid over the scene buffer, never over an earlier portrait: its
// white silhouette is ORed in, then the figure on white is ANDed over it.
void TStoryEngine::loadPortrait() {
    TBitmap mask;
    TBitmap figure;
    {
        TImagePackReader pack(state_.dataDir + "cha" + std::to_string(row().portrait) + ".dat");
        pack.readNext(mask);
        pack.readNext(figure);
    }
    const TRect& r = state_.scene.sceneRect;
    TCanvas& canvas = c_.Image3.canvas();
    canvas.copyMode = TCopyMode::SrcCopy;
    canvas.copyRect(r, c_.Image2.picture(), r);
    canvas.copyMode = TCopyMode::SrcPaint;
    canvas.copyRect(r, mask, r);
    canvas.copyMode = TCopyMode::SrcAnd;
    canvas.copyRect(r, figure, r);
    canvas.copyMode = TCopyMode::SrcCopy;
}

}  // namespace kiri
