#include "items/code_puzzles.h"

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "interaction/action_panel.h"
#include "platform/edit.h"
#include "platform/key_codes.h"
#include "platform/label.h"

namespace kiri {

namespace {

constexpr int kTelevisionFlag = 17;
constexpr int kSafeFlag = 22;
constexpr int kBlueJewel = 11;
constexpr int kRedJewel = 13;

// The box shows as soon as the close-up's picture is in, while its text still
// types. A page entered then would start from the middle of that page's steps and
// skip the new page's picture and text, so Enter waits for free play.
bool ready(const TPlayContext& c, TKey key, int flag) {
    return key == vkReturn && c.gameState.flag(flag) == 1 && c.story.phase == phIdle;
}

// A right code: the page that tells it, the jewel that the next scene change
// reveals, and the puzzle marked solved so the next wipe-in hides its box. The slot
// is set after the page entry, as the story's order of events has it.
void solve(TPlayContext& c, int page, int jewel, int flag) {
    c.gameState.currentPage() = page;
    c.story.pendingItem = jewel;
    c.gameState.flag(flag) = 2;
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
    if (!ready(c, key, kTelevisionFlag)) return;
    if (!televisionCodeAccepted(Edit1_.text())) {
        // "Error!" stays while the next try is typed, until a right code replaces it.
        Label4_.setCaption("Error!");
        Edit1_.setText("");
        return;
    }
    Label4_.setCaption("Password OK!");
    solve(c, 491, kBlueJewel, kTelevisionFlag);
}

void TCodePuzzles::Edit2KeyDown(TKey& key) {
    TPlayContext& c = panel_.context();
    if (!ready(c, key, kSafeFlag)) return;
    if (!safeCodeAccepted(Edit2_.text())) {
        Edit2_.setText("");
        c.gameState.currentPage() = 631;
        c.engine.enterPage();
        return;
    }
    solve(c, 628, kRedJewel, kSafeFlag);
}

void TCodePuzzles::EditKeyPress(char32_t& key) {
    if (key == 13) key = 0;
}

}  // namespace kiri
