// The action panel and the click on the scene: the four verb buttons, the probe
// point a press on the scene records, and the click routine that either runs the
// current room's rules (free play) or moves the message strip on. A drop of an
// inventory icon reaches the same room rules through dispatchRoom.
#pragma once

#include <array>
#include <string>

#include "engine/game_state.h"
#include "engine/globals.h"
#include "engine/scenario.h"

namespace kiri {

class TImage;
class TStoryEngine;

// What the panel and the click routine work on, owned by the main window.
struct TPlayContext {
    const TScenario& scenario;
    TStoryEngine& engine;
    TGameState& gameState;
    TStoryGlobals& story;
    TSceneGlobals& scene;
    TInteractionGlobals& interaction;
    const std::string& dataDir;
    TImage& Image1;
    std::array<TImage*, 4> buttons;  // look, get, hit, ask
    std::array<TImage*, kItemCount> inv;
};

// The picture of a verb's button: "look1.bmp" unlit, "look2.bmp" lit.
std::string buttonPicture(int verb, bool lit);

class TActionPanel {
public:
    explicit TActionPanel(TPlayContext context) : c_(context) {}

    void lc();
    void gc();
    void hc();
    void ac();
    // Puts the lit button of the current verb back to its unlit picture; a verb
    // without a button (none, or an item in use) changes nothing.
    void unlightVerb();

    void mainMD(int x, int y);
    // The click (or double click) on the scene or the message strip.
    void mainclick();
    // The current page's room rules at the probe point (clickX, clickY).
    void dispatchRoom();

    // The room of the current page's row.
    int currentRoom() const;

    // The items' handlers change the game through it, as the panel does.
    TPlayContext& context() { return c_; }

private:
    void chooseVerb(int verb);

    TPlayContext c_;
};

}  // namespace kiri
