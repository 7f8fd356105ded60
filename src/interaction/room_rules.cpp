/*
 * Evaluates a room's rule tables against one probe colour and carries out the result. A room id
 * leads to its rows and plain responses, a choice is made from them without changing the state,
 * and only then are the effects applied and the page entered. State changes go through the
 * references in TRuleState, while icons, hints and page entry go through the host. The order of
 * the steps matters, since page entry relies on the page, verb and phase already being final.
 */
#include "interaction/room_rules.h"

#include "interaction/room_tables.h"
#include "interaction/verbs.h"

namespace kiri {

namespace {

bool holds(const TTest& t, const TRuleState& s) {
    const TGameState& gs = s.gameState;
    switch (t.kind) {
        case TTestKind::none:
            return true;
        case TTestKind::flagIs:
            return gs.flag(t.a) == t.b;
        case TTestKind::flagIsNot:
            return gs.flag(t.a) != t.b;
        case TTestKind::slotIs:
            return gs.item(t.a) == t.b;
        case TTestKind::slotIsNot:
            return gs.item(t.a) != t.b;
        case TTestKind::droppedIs:
            return s.draggedItem == t.a;
        case TTestKind::droppedIsEither:
            return s.draggedItem == t.a || s.draggedItem == t.b;
        case TTestKind::counterIs:
            return s.sequenceCounters[static_cast<std::size_t>(t.a)] == t.b;
    }
    return false;
}

// Stops at the first test that fails; a condition made only of unused places holds.
bool holds(const TCondition& when, const TRuleState& s) {
    for (const TTest& t : when)
        if (!holds(t, s)) return false;
    return true;
}

void apply(const TEffect& e, TRuleState& s, TRuleHost& host) {
    switch (e.kind) {
        case TEffectKind::none:
            break;
        case TEffectKind::setFlag:
            s.gameState.flag(e.a) = e.b;
            break;
        case TEffectKind::giveItem:
            s.gameState.item(e.a) = 1;
            break;
        case TEffectKind::setPendingItem:
            s.pendingItem = e.a;
            break;
        case TEffectKind::showIcon:
            host.showItemIcon(e.a);
            break;
        case TEffectKind::setHint:
            host.setItemHint(e.a, e.text);
            break;
        case TEffectKind::countPress:
            ++s.sequenceCounters[static_cast<std::size_t>(e.a)];
            break;
        case TEffectKind::resetCounters:
            s.sequenceCounters.fill(0);
            break;
        case TEffectKind::setCloseUpShown:
            s.closeUpShown = e.a;
            break;
    }
}

// Tells whether an item use ends with the verb cleared; `chosen` matters only for the `clear`
// rule.
bool clearsVerb(TVerbAfterUse rule, bool chosen) {
    switch (rule) {
        case TVerbAfterUse::keep:
            return false;
        case TVerbAfterUse::clear:
            return chosen;
        case TVerbAfterUse::clearEvenIfNothing:
            return true;
    }
    return false;
}

}  // namespace

TRuleChoice chooseRule(std::span<const TRoomRule> rows, std::span<const TPlainResponse> plain,
                       TColor probe, const TRuleState& state) {
    const int verb = state.verb;
    if (verb < vbLook || verb > vbUse) return {};
    // Plain colour entries come first, so a conditional row for the same verb and colour is never
    // reached.
    for (const TPlainResponse& p : plain)
        if (p.verb == verb && !p.otherPoints && p.colour == probe) return {p.page, {}};
    for (const TRoomRule& r : rows) {
        if (r.verb != verb || !r.colours.matches(probe) || !holds(r.when, state)) continue;
        // Returning instead of continuing also keeps the verb's default page below from answering.
        if (r.page == 0) return {};
        // Effects are packed from the front: with setFlag, none, showIcon the count is 1 and the
        // icon is never shown.
        std::size_t count = 0;
        while (count < r.effects.size() && r.effects[count].kind != TEffectKind::none) ++count;
        // The span points into the row itself, so the table must outlive the choice.
        return {r.page, std::span<const TEffect>(r.effects).first(count)};
    }
    for (const TPlainResponse& p : plain)
        if (p.verb == verb && p.otherPoints) return {p.page, {}};
    return {};
}

bool applyRoomRules(const TRoomRules& rules, std::span<const TPlainResponse> plain, TColor probe,
                    TRuleState& state, TRuleHost& host) {
    // Overwritten even by a click that chooses nothing; the restore below depends on it.
    state.savedPage = state.gameState.currentPage();
    state.gameState.currentPage() = 0;  // nothing chosen yet
    const TRuleChoice choice = chooseRule(rules.rows, plain, probe, state);
    const bool chosen = choice.page != 0;
    if (chosen) {
        state.gameState.currentPage() = choice.page;
        // The row is already chosen, so its own effects cannot change the match: a row that tests
        // a counter for 2 and counts a press leaves it at 3.
        for (const TEffect& e : choice.effects) apply(e, state, host);
    }
    // Done before the early return, because clearEvenIfNothing applies to a use without a page
    // too, and before enterPage, so that page entry finds the verb settled.
    if (state.verb == vbUse && clearsVerb(rules.afterUse, chosen)) state.verb = vbNone;
    if (!chosen) {
        // No redraw, no message, no sound: the click simply did nothing.
        state.gameState.currentPage() = state.savedPage;
        return false;
    }
    state.phase = 0;
    host.enterPage();
    return true;
}

const TRoomRules* findRoomRules(int room) {
    // The first match wins, so an id present in both tables would get its ground floor routine.
    for (const TRoomRules& r : kGroundFloorRooms)
        if (r.room == room) return &r;
    for (const TRoomRules& r : kUpperFloorRooms)
        if (r.room == room) return &r;
    return nullptr;
}

bool dispatchRoom(int room, TColor probe, TRuleState& state, TRuleHost& host) {
    const TRoomRules* rules = findRoomRules(room);
    // Leaves before savedPage is touched, unlike a room whose rules choose nothing.
    if (rules == nullptr) return false;
    return applyRoomRules(*rules, plainResponses(room), probe, state, host);
}

}  // namespace kiri
