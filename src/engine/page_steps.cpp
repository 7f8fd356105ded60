// The page steps around the text: the scene and portrait changes, the effect,
// music and voice steps, the wait for the click and the click that ends it (or
// skipping and auto mode, which end it for the player).
//
// A scene or portrait change is a blinds wipe of ten steps, one per idle call, or
// a single copy when the player has switched transitions off; the switch is read
// on every call, so turning it off finishes a running wipe at the next one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/paint_box.h"
#include "scene/portrait.h"
#include "scene/scene_loader.h"
#include "scene/stripes.h"
#include "sound/music.h"

namespace kiri {

namespace {

// The widest stripe of the blinds: at this width every column is covered.
constexpr int kLastStripe = 10;

// One call of a wipe-in of `from` onto the visible scene: one more stripe width
// while the blinds run, or the whole picture at once with transitions off. True
// once the picture is in.
bool wipeIn(const TBitmap& from, TImage& to, const TRect& r, int effectsOn, int& wipeStep) {
    if (effectsOn != 1) {
        to.canvas().copyRect(r, from, r);
        return true;
    }
    if (wipeStep <= kLastStripe) {
        revealByStripes(from, to.canvas(), r.width(), r.height(), wipeStep);
        ++wipeStep;
        return false;
    }
    wipeStep = 1;
    return true;
}

// Items whose icon a scene change reveals when the rules hand them over. The knife
// shows at once through its rule's own effect, the batteries and key 4 with the
// click that leaves the page telling of them (advancePage), and the skipped wipes
// name no item.
constexpr std::array<TItem, 15> kRevealedItems{
    itKey1,      itCd,     itPickaxe,  itKey2,   itRope, itFlashlight,  itCostumeSuit, itPliers,
    itBlueJewel, itCarKey, itRedJewel, itRemote, itKey3, itJoinedJewel, itClothes};

bool revealsIcon(int item) {
    for (TItem i : kRevealedItems)
        if (i == item) return true;
    return false;
}

// A code puzzle's controls: shown after the wipe into its room while the puzzle
// is armed, gone once it is solved (its flag then goes back to idle) or when a
// scene change lands in the room the player leaves it for.
struct TPuzzleControls {
    TStoryFlag flag;
    int room;
    int leftFor;
    std::array<TControl*, 3> controls;  // unused places are null
    TEdit* answer;
};

std::array<TPuzzleControls, 2> puzzles(TStoryControls& c) {
    return {{{flTelevisionCode, 22, 11, {&c.Labelpc, &c.Edit1, &c.Label4}, &c.Edit1},
             {flStoreroomSafeCode, 37, 31, {&c.Edit2, nullptr, nullptr}, &c.Edit2}}};
}

void setShown(const TPuzzleControls& p, bool shown) {
    for (TControl* control : p.controls)
        if (control != nullptr) control->setVisible(shown);
}

void hideFinishedPuzzles(TStoryControls& c, TGameState& gs) {
    for (const TPuzzleControls& p : puzzles(c)) {
        if (gs.flag(p.flag) != pzSolved) continue;
        setShown(p, false);
        gs.flag(p.flag) = pzIdle;
    }
}

void hidePuzzlesLeft(TStoryControls& c, const TGameState& gs, int room) {
    for (const TPuzzleControls& p : puzzles(c))
        if (gs.flag(p.flag) == pzArmed && room == p.leftFor) setShown(p, false);
}

void showPuzzlesOfRoom(TStoryControls& c, const TGameState& gs, int room) {
    for (const TPuzzleControls& p : puzzles(c)) {
        if (gs.flag(p.flag) != pzArmed || room != p.room) continue;
        setShown(p, true);
        p.answer->setFocus();
    }
}

}  // namespace

void TStoryEngine::sceneOutStep() {
    TStoryGlobals& s = state_.story;
    const TRect& r = state_.scene.sceneRect;
    // A scene that cannot be loaded has been reported; the old one comes back in.
    const auto load = [this] { tryLoad([this] { loadScenePicture(); }); };
    if (s.pendingItem != 0) {
        // The item just taken shows in the grid at once, and the new scene wipes in
        // over the old one without going to black first.
        if (revealsIcon(s.pendingItem)) c_.icon(TItem{s.pendingItem}).show();
        s.pendingItem = 0;
        load();
        phase() = phSceneIn;
        s.wipeStep = 1;
    } else if (state_.sound.globals.effectsOn == 1) {
        if (s.wipeStep <= kLastStripe) {
            blackOutByStripes(c_.Image1.canvas(), r.width(), r.height(), s.wipeStep);
            ++s.wipeStep;
            return;
        }
        load();
        phase() = phSceneIn;
        s.wipeStep = 1;
    } else {
        TCanvas& canvas = c_.Image1.canvas();
        canvas.brush.color = clBlack;
        canvas.fillRect(r);
        load();
        phase() = phSceneIn;
    }
}

void TStoryEngine::sceneInStep() {
    TGameState& gs = state_.gameState;
    const int room = row().room;
    hideFinishedPuzzles(c_, gs);
    hidePuzzlesLeft(c_, gs, room);
    if (!wipeIn(std::as_const(c_.Image2).picture(), c_.Image1, state_.scene.sceneRect,
                state_.sound.globals.effectsOn, state_.story.wipeStep))
        return;
    showPuzzlesOfRoom(c_, gs, room);
    if (state_.scene.pendingAnim > 0) state_.scene.activeAnim = state_.scene.pendingAnim;
    enterPage();
}

void TStoryEngine::portraitInStep() {
    hideFinishedPuzzles(c_, state_.gameState);
    if (!wipeIn(std::as_const(c_.Image3).picture(), c_.Image1, state_.scene.sceneRect,
                state_.sound.globals.effectsOn, state_.story.wipeStep))
        return;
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
    // The ticks slept through since the last call: on them the icon stayed, and
    // only the frame and the auto mode count moved on.
    const TMicros since = app_.lastTick() - waitCallTick_;
    const int slept = std::clamp(static_cast<int>(since / TApplication::kTick), 1, waitSleep_) - 1;
    s.waitFrame = (s.waitFrame + slept) % 8;
    if (waitCounted_) waitTicks_ += slept;
    waitCallTick_ = app_.lastTick();
    waitSleep_ = 1;
    waitCounted_ = false;

    if (skipping()) {
        advancePage();
        return;
    }
    int autoTicks = 0;
    if (reading.autoMode && app_.openBox() == nullptr) {
        const int bytes = static_cast<int>(scenario_.message(row().messageNo).size());
        const auto ticks =
            static_cast<int>((std::int64_t{autoPauseMs(bytes)} * 1000 + TApplication::kTick - 1) /
                             TApplication::kTick);
        if (++waitTicks_ >= ticks) {
            advancePage();
            return;
        }
        waitCounted_ = true;
        autoTicks = ticks - waitTicks_;
    }
    c_.PaintBox1.setBounds(c_.Image4.left() + s.waitIconX + 5, c_.Image4.top() + s.waitIconY, 32,
                           32);
    c_.PaintBox1.show();
    // Frames 1, -, 2, -, 3, -, -, -: where nothing is drawn the last frame stays.
    const auto draws = [](int frame) { return frame % 2 == 0 && frame <= 4; };
    if (draws(s.waitFrame))
        c_.PaintBox1.canvas().draw(0, 0, s.waitIcons[static_cast<std::size_t>(s.waitFrame / 2)]);
    s.waitFrame = (s.waitFrame + 1) % 8;
    // Until the next frame that draws, or the end of the auto mode's wait, nothing
    // changes: the loop need not wake for those ticks.
    int sleep = 1;
    while (!draws((s.waitFrame + sleep - 1) % 8)) ++sleep;
    if (autoTicks > 0) sleep = std::min(sleep, autoTicks);
    waitSleep_ = sleep;
    app_.deferIdle(sleep);
}

void TStoryEngine::advancePage() {
    TGameState& gs = state_.gameState;
    c_.PaintBox1.hide();
    TCanvas& canvas = c_.PaintBox1.canvas();
    canvas.brush.color = clBlack;
    canvas.fillRect({0, 0, 32, 32});
    // Two items appear only once the player has read the page that gives them.
    if (gs.currentPage() == 346) c_.icon(itBatteries).show();
    if (gs.currentPage() == 79) c_.icon(itKey4).show();
    const TPageRecord& page = row();
    if (page.voice > 0) state_.sound.playSound("sound00.wav");  // cuts the voice off
    gs.currentPage() = page.nextPage;
    phase() = phIdle;
    enterPage();
}

void TStoryEngine::loadScenePicture() {
    TSceneGlobals& sc = state_.scene;
    TGameState& gs = state_.gameState;
    // A new scene stops the animation of the one before; one only prepared stays.
    if (sc.activeAnim > 0) sc.pendingAnim = sc.activeAnim = 0;
    const TPageRecord& page = row();
    if (page.scene == kReturnScene) {
        // Back to the page the player acted from; the scene buffer still holds its
        // picture, and the wipe-in shows it again.
        gs.currentPage() = state_.story.savedPage;
        return;
    }
    TSceneChoice choice{.scene = page.scene,
                        .room = page.room,
                        .portrait = page.portrait,
                        .page = gs.currentPage(),
                        .batteryShown = c_.icon(itBatteries).visible()};
    for (int k = 1; k <= kFlagCount; ++k)
        choice.flags[static_cast<std::size_t>(k - 1)] = gs.flag(k);
    const std::string file =
        state_.dataDir + "pic" + std::to_string(chooseScenePicture(choice)) + ".dat";
    const int animation = readScenePack(
        file, page.scene, {sc.hotspotMask, sc.sceneCopy, sc.animFrame1, sc.animFrame2});
    if (animation > 0) {
        sc.pendingAnim = animation;
        sc.animTick = 0;
    }
    c_.Image2.canvas().draw(0, 0, sc.sceneCopy);
}

void TStoryEngine::loadPortrait() {
    TSceneGlobals& sc = state_.scene;
    const int portrait = row().portrait;
    const int animation =
        loadPortraitPack(state_.dataDir + "cha" + std::to_string(portrait) + ".dat", portrait,
                         std::as_const(c_.Image2).picture(), c_.Image3.canvas(), sc.sceneRect,
                         {sc.animFrame1, sc.animFrame2});
    if (animation > 0) {
        sc.pendingAnim = animation;
        sc.animTick = 0;
    }
}

}  // namespace kiri
