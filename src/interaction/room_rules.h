// The room rules: what a click or an item drop in free play does in the current
// room. dispatchRoom is the one room table that clicks and drops share; the
// evaluator behind it is pure logic over the state handed to it, so the engine
// supplies the state by reference and the few effects that touch the window
// through TRuleHost.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/game_state.h"
#include "interaction/plain_responses.h"
#include "interaction/room_rule.h"
#include "platform/types.h"

namespace kiri {

// Everything the rules read and write, owned by the engine.
struct TRuleState {
    TGameState& gameState;  // the story flags, the inventory and currentPage
    int& phase;
    int& verb;
    // currentPage as the last rule routine found it; the scene value 99 returns here.
    int& savedPage;
    int& pendingItem;
    std::array<int, 4>& sequenceCounters;  // the bedroom safe's press counters
    int& closeUpShown;
    int draggedItem;  // the item of the icon last picked up; read only by item uses
};

// The effects that reach beyond the state: the window's icons and hints, and the
// page entry that a chosen page ends with.
class TRuleHost {
public:
    virtual void showItemIcon(int item) = 0;
    virtual void setItemHint(int item, std::string_view text) = 0;
    // Called with currentPage set to the chosen page and phase 0.
    virtual void enterPage() = 0;

protected:
    ~TRuleHost() = default;
};

struct TRuleChoice {
    int page = 0;  // 0: nothing is chosen
    std::span<const TEffect> effects;
};

// The choice of one routine, without touching anything: a colour entry of the verb's
// plain responses, else the first conditional row of the verb whose colours and
// condition match (a matching row without a page chooses nothing and ends the
// search), else the verb's default page. Nothing for a verb outside 1-5.
TRuleChoice chooseRule(std::span<const TRoomRule> rows, std::span<const TPlainResponse> plain,
                       TColor probe, const TRuleState& state);

// One rule routine, whole: savedPage := currentPage, choose, apply the effects in
// order, the room's verb rule after an item use, then phase 0 and enterPage when a
// page was chosen, or currentPage back as it was with nothing else done. Returns
// whether a page was chosen.
bool applyRoomRules(const TRoomRules& rules, std::span<const TPlainResponse> plain, TColor probe,
                    TRuleState& state, TRuleHost& host);

// The routine of a room id, or nullptr for an id without one.
const TRoomRules* findRoomRules(int room);

// A click in free play or an item drop on the scene: runs the routine of `room`
// (the room of the current page's row) with `probe`, the hotspot mask's pixel at
// the probe point (clInvalid off the mask). An id without a routine does nothing.
bool dispatchRoom(int room, TColor probe, TRuleState& state, TRuleHost& host);

}  // namespace kiri
