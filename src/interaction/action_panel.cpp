/*
 * Turns button presses and scene clicks into changes of the shared play state. A button sets the
 * verb, a press stores the probe point, and the click that follows acts on the current phase. In
 * the idle phase it reads the mask pixel at the stored point and hands it to the room rules, whose
 * window effects come back through a small host. mainMD has to run before mainclick, or the click
 * tests the previous point.
 */
#include "interaction/action_panel.h"

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "interaction/room_rules.h"
#include "interaction/verbs.h"
#include "platform/image.h"

namespace kiri {

namespace {

constexpr const char* kButtonNames[] = {"look", "get", "hit", "ask"};

// The rule effects that reach the window: the knife's icon and hint, and the page
// entry that ends every choice.
class TWindowRuleHost : public TRuleHost {
public:
    explicit TWindowRuleHost(TPlayContext& c) : c_(c) {}

    void showItemIcon(int item) override { icon(item).show(); }
    void setItemHint(int item, std::string_view text) override {
        icon(item).hint = std::string(text);
    }
    void enterPage() override { c_.engine.enterPage(); }

private:
    // Items count from 1 and the array from 0, so item 1 is inv[0]; at() throws for a number
    // outside the array.
    TImage& icon(int item) { return *c_.inv.at(static_cast<std::size_t>(item - 1)); }

    TPlayContext& c_;
};

}  // namespace

std::string buttonPicture(int verb, bool lit) {
    return std::string(kButtonNames[verb - vbLook]) + (lit ? "2.bmp" : "1.bmp");
}

void TActionPanel::lc() {
    chooseVerb(vbLook);
}

void TActionPanel::gc() {
    chooseVerb(vbGet);
}

void TActionPanel::hc() {
    chooseVerb(vbHit);
}

void TActionPanel::ac() {
    chooseVerb(vbAsk);
}

void TActionPanel::chooseVerb(int verb) {
    if (c_.story.phase != phIdle) return;
    int& current = c_.interaction.verb;
    if (current != verb) {
        c_.buttons[static_cast<std::size_t>(verb - vbLook)]->picture().loadFromFile(
            c_.dataDir + buttonPicture(verb, true));
        // Still sees the old verb, because `current` refers to the field it reads and is assigned
        // only below.
        unlightVerb();
    }
    // Assigned after the loads: a picture that failed to load leaves the verb as it was.
    current = verb;
    // Look keeps the cursor: the arrows of the next move decide it.
    if (verb != vbLook) c_.Image1.cursor = crDefault;
}

void TActionPanel::unlightVerb() {
    const int verb = c_.interaction.verb;
    if (verb < vbLook || verb > vbAsk) return;
    c_.buttons[static_cast<std::size_t>(verb - vbLook)]->picture().loadFromFile(
        c_.dataDir + buttonPicture(verb, false));
}

void TActionPanel::mainMD(int x, int y) {
    c_.interaction.clickX = x;
    c_.interaction.clickY = y;
}

void TActionPanel::mainclick() {
    c_.Image1.cursor = crDefault;
    // The phase is read once, so a click that cuts typing short does not also turn the page.
    switch (c_.story.phase) {
        case phIdle:
            dispatchRoom();
            break;
        case phTyping:
            c_.engine.skipTyping();
            break;
        case phWaitClick:
            c_.engine.advancePage();
            break;
        default:
            break;
    }
}

int TActionPanel::currentRoom() const {
    return c_.scenario.page(c_.gameState.currentPage()).room;
}

void TActionPanel::dispatchRoom() {
    TInteractionGlobals& in = c_.interaction;
    // Every member but draggedItem is a reference, so the rules write straight into the game's
    // globals. Several are plain ints, so a wrong order here would still compile.
    TRuleState state{c_.gameState,         c_.story.phase,      in.verb,         c_.story.savedPage,
                     c_.story.pendingItem, in.sequenceCounters, in.closeUpShown, in.draggedItem};
    TWindowRuleHost host(c_);
    // The qualified name picks the free function; inside the class the bare name finds only the
    // member, which takes no arguments.
    kiri::dispatchRoom(currentRoom(), c_.scene.hotspotMask.canvas().pixel(in.clickX, in.clickY),
                       state, host);
}

}  // namespace kiri
