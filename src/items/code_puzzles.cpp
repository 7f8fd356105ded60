#include "items/code_puzzles.h"

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "interaction/action_panel.h"
#include "platform/edit.h"
#include "platform/key_codes.h"
#include "platform/label.h"

namespace kiri {

namespace {

// The box shows as soon as the close-up's picture is in, while its text still
// types. A page entered then would start from the middle of that page's steps and
// skip the new page's picture and text, so Enter waits for free play.
bool ready(const TPlayContext& c, TKey key, TStoryFlag puzzle) {
    return key == vkReturn && c.gameState.flag(puzzle) == pzArmed && c.story.phase == phIdle;
}

// A right code: the page that tells it, the jewel that the next scene change
// reveals, and the puzzle marked solved so the next wipe-in hides its box. The slot
// is set after the page entry, as the story's order of events has it.
void solve(TPlayContext& c, int page, TItem jewel, TStoryFlag puzzle) {
    c.gameState.currentPage() = page;
    c.story.pendingItem = jewel;
    c.gameState.flag(puzzle) = pzSolved;
    c.engine.enterPage();
    c.gameState.item(jewel) = 1;
}

}  // namespace

bool televisionCodeAccepted(std::string_view text) {
    return text == "718K" || text == "７１８Ｋ";
}

bool safeCodeAccepted(std::string_view text) {
    return text == "90527" || text == "９０５２７";
}

void TCodePuzzles::Edit1KeyDown(TKey& key) {
    TPlayContext& c = panel_.context();
    if (!ready(c, key, flTelevisionCode)) return;
    if (!televisionCodeAccepted(Edit1_.text())) {
        // "Error!" stays while the next try is typed, until a right code replaces it.
        Label4_.setCaption("Error!");
        Edit1_.setText("");
        return;
    }
    Label4_.setCaption("Password OK!");
    solve(c, 491, itBlueJewel, flTelevisionCode);
}

void TCodePuzzles::Edit2KeyDown(TKey& key) {
    TPlayContext& c = panel_.context();
    if (!ready(c, key, flStoreroomSafeCode)) return;
    if (!safeCodeAccepted(Edit2_.text())) {
        Edit2_.setText("");
        c.gameState.currentPage() = 631;
        c.engine.enterPage();
        return;
    }
    solve(c, 628, itRedJewel, flStoreroomSafeCode);
}

void TCodePuzzles::EditKeyPress(char32_t& key) {
    if (key == 13) key = 0;
}

}  // namespace kiri
