// A small stand-in for the engine around the room rules: the state they read and
// write, and a host that records what they ask of the window.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/room_rules.h"

namespace kiri::test {

struct TRuleWorld : TRuleHost {
    TGameState gameState{};
    int phase = 0;
    int verb = 0;
    int savedPage = 0;
    int pendingItem = 0;
    std::array<int, 4> counters{};
    int closeUpShown = 0;
    int draggedItem = 0;
    // What the rules asked of the window, in order: "show inv2", "hint inv2 ナイフ",
    // "enter 56 phase 0".
    std::vector<std::string> calls;
    // The game state as enterPage saw it.
    TGameState atEntry{};

    std::int32_t& flag(int k) { return gameState.flag(k); }
    std::int32_t& slot(int i) { return gameState.item(i); }
    std::int32_t& currentPage() { return gameState.currentPage(); }

    TRuleState state() {
        return {gameState,   phase,    verb,         savedPage,
                pendingItem, counters, closeUpShown, draggedItem};
    }

    // A click with `v` at a point of colour `probe` in `room`; the page entered or 0.
    int click(int room, int v, TColor probe) {
        verb = v;
        return act(room, probe);
    }
    // An item dropped at a point of colour `probe`.
    int drop(int room, int item, TColor probe) {
        verb = 5;
        draggedItem = item;
        return act(room, probe);
    }
    // The rules run again with whatever verb and item are current.
    int act(int room, TColor probe) {
        TRuleState s = state();
        return dispatchRoom(room, probe, s, *this) ? currentPage() : 0;
    }

    void showItemIcon(int item) override { calls.push_back("show inv" + std::to_string(item)); }
    void setItemHint(int item, std::string_view text) override {
        calls.push_back("hint inv" + std::to_string(item) + " " + std::string(text));
    }
    void enterPage() override {
        calls.push_back("enter " + std::to_string(currentPage()) + " phase " +
                        std::to_string(phase));
        atEntry = gameState;
    }
};

}  // namespace kiri::test
