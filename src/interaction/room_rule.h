// One row of a room's rules as data: the verb, the colours it answers, a condition
// on the story flags, the inventory, the dropped item and the safe's counters, the
// page it chooses and the effects it has, in order. The rooms' tables are constant
// arrays of these rows and one evaluator reads them all (room_rules.h).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/types.h"
#include "story/story_ids.h"

namespace kiri {

// The four press counters of the bedroom safe, as indexes into sequenceCounters.
inline constexpr int firstRightPresses = 0;
inline constexpr int leftPresses = 1;
inline constexpr int secondRightPresses = 2;
inline constexpr int wrongPresses = 3;

// The mask colours a row answers: up to three exact colours, or every probe result
// (black and a point off the mask included).
class TColourSet {
public:
    constexpr TColourSet(std::initializer_list<TColor> colours) {
        // Reached only while a constant table is built, where it stops the build.
        if (colours.size() > colours_.size()) throw "a row answers at most three colours";
        for (TColor c : colours) colours_[count_++] = c;
    }
    static constexpr TColourSet everyPoint() {
        TColourSet set{};
        set.every_ = true;
        return set;
    }

    constexpr bool matches(TColor probe) const {
        if (every_) return true;
        for (int i = 0; i < count_; ++i)
            if (colours_[static_cast<std::size_t>(i)] == probe) return true;
        return false;
    }
    constexpr bool isEveryPoint() const { return every_; }
    constexpr std::span<const TColor> colours() const {
        return std::span<const TColor>(colours_).first(static_cast<std::size_t>(count_));
    }

private:
    std::array<TColor, 3> colours_{};
    int count_ = 0;
    bool every_ = false;
};

enum class TTestKind : std::uint8_t {
    none,             // an unused place in the condition: always holds
    flagIs,           // story flag a equals b
    flagIsNot,        // story flag a differs from b
    slotIs,           // inventory slot a equals b
    slotIsNot,        // inventory slot a differs from b
    droppedIs,        // the dropped item is a
    droppedIsEither,  // the dropped item is a or b
    counterIs,        // safe counter a equals b
};

struct TTest {
    TTestKind kind = TTestKind::none;
    int a = 0;
    int b = 0;
};

enum class TEffectKind : std::uint8_t {
    none,             // an unused place in the effects
    setFlag,          // story flag a := b
    giveItem,         // inventory slot a := 1
    setPendingItem,   // pendingItem := a
    showIcon,         // icon inv<a> visible at once
    setHint,          // hint of icon inv<a> := text
    countPress,       // safe counter a + 1
    resetCounters,    // all four safe counters := 0
    setCloseUpShown,  // closeUpShown := a
};

struct TEffect {
    TEffectKind kind = TEffectKind::none;
    int a = 0;
    int b = 0;
    std::string_view text;  // UTF-8, for setHint
};

// All tests must hold; unused places hold by themselves.
using TCondition = std::array<TTest, 4>;
using TEffects = std::array<TEffect, 3>;

struct TRoomRule {
    int verb;
    TColourSet colours;
    TCondition when;
    // The page chosen; 0 is a row that matches and chooses nothing, which also
    // keeps the rows below it from being tried.
    int page;
    TEffects effects;
};

// What an item use (verb 5) does to the verb in a room.
enum class TVerbAfterUse : std::uint8_t {
    keep,                // the next click applies the same item again
    clear,               // verb := 0 after every use that chooses a page
    clearEvenIfNothing,  // verb := 0 after every use, chosen or not
};

// The routine of one room: its id, its verb rule and its conditional rows.
struct TRoomRules {
    int room;
    TVerbAfterUse afterUse;
    std::span<const TRoomRule> rows;
};

// Builders that make the rooms' tables read like their rules.
namespace rule {

inline constexpr TColourSet anyPoint = TColourSet::everyPoint();

// Flags and items by name only: the tables never say a bare number.
constexpr TTest flagIs(TStoryFlag k, int v) {
    return {TTestKind::flagIs, k, v};
}
constexpr TTest flagIsNot(TStoryFlag k, int v) {
    return {TTestKind::flagIsNot, k, v};
}
constexpr TTest slotIs(TItem i, int v) {
    return {TTestKind::slotIs, i, v};
}
constexpr TTest slotIsNot(TItem i, int v) {
    return {TTestKind::slotIsNot, i, v};
}
constexpr TTest dropped(TItem item) {
    return {TTestKind::droppedIs, item, 0};
}
constexpr TTest droppedEither(TItem item, TItem other) {
    return {TTestKind::droppedIsEither, item, other};
}
constexpr TTest counterIs(int counter, int v) {
    return {TTestKind::counterIs, counter, v};
}

constexpr TEffect setFlag(TStoryFlag k, int v) {
    return {TEffectKind::setFlag, k, v, {}};
}
constexpr TEffect giveItem(TItem item) {
    return {TEffectKind::giveItem, item, 0, {}};
}
// The item that the next scene change reveals, or only the skip of its wipe.
constexpr TEffect setPendingItem(TItem item) {
    return {TEffectKind::setPendingItem, item, 0, {}};
}
constexpr TEffect setPendingItem(TSkipWipe skip) {
    return {TEffectKind::setPendingItem, skip, 0, {}};
}
constexpr TEffect showIcon(TItem item) {
    return {TEffectKind::showIcon, item, 0, {}};
}
constexpr TEffect setHint(TItem item, std::string_view text) {
    return {TEffectKind::setHint, item, 0, text};
}
constexpr TEffect countPress(int counter) {
    return {TEffectKind::countPress, counter, 0, {}};
}
constexpr TEffect resetCounters() {
    return {TEffectKind::resetCounters, 0, 0, {}};
}
constexpr TEffect setCloseUpShown(int v) {
    return {TEffectKind::setCloseUpShown, v, 0, {}};
}

}  // namespace rule

// Whether every row of a table stays inside the game state: verbs 1-5, flags 1-30,
// slots and items 1-18, counters 0-3, pages 0-680, at least one colour, no effects
// on a row that chooses nothing. The rooms'
// tables are checked with it when they are compiled.
constexpr bool rowsAreSound(std::span<const TRoomRule> rows) {
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    for (const TRoomRule& r : rows) {
        if (!within(r.verb, 1, 5) || !within(r.page, 0, 680)) return false;
        if (!r.colours.isEveryPoint() && r.colours.colours().empty()) return false;
        // A row that chooses nothing has nothing to do either.
        if (r.page == 0 && r.effects[0].kind != TEffectKind::none) return false;
        for (const TTest& t : r.when) {
            switch (t.kind) {
                case TTestKind::none:
                    break;
                case TTestKind::flagIs:
                case TTestKind::flagIsNot:
                    if (!within(t.a, 1, kFlagCount)) return false;
                    break;
                case TTestKind::slotIs:
                case TTestKind::slotIsNot:
                case TTestKind::droppedIs:
                    if (!within(t.a, 1, kItemCount)) return false;
                    break;
                case TTestKind::droppedIsEither:
                    if (!within(t.a, 1, kItemCount) || !within(t.b, 1, kItemCount)) return false;
                    break;
                case TTestKind::counterIs:
                    if (!within(t.a, 0, 3)) return false;
                    break;
            }
        }
        for (const TEffect& e : r.effects) {
            switch (e.kind) {
                case TEffectKind::setFlag:
                    if (!within(e.a, 1, kFlagCount)) return false;
                    break;
                case TEffectKind::giveItem:
                case TEffectKind::showIcon:
                case TEffectKind::setHint:
                    if (!within(e.a, 1, kItemCount)) return false;
                    break;
                case TEffectKind::countPress:
                    if (!within(e.a, 0, 3)) return false;
                    break;
                default:
                    break;
            }
        }
    }
    return true;
}

}  // namespace kiri
