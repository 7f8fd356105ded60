// What a song needs of the synthesiser, found by reading it through before it plays:
// the channels it uses, the instrument each starts with, every instrument it plays.
// Free of SDL and FluidSynth, so the build's soundfont tool reads songs the same way.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kiri {

// A General MIDI instrument: bank (128 for the drum kits of the percussion
// channel) and program.
using TInstrument = std::pair<int, int>;

struct TSongPlan {
    static constexpr int kChannels = 16;
    // Channels the song sends anything to.
    std::array<bool, kChannels> used{};
    // The instrument each channel starts with: its first program change, or the
    // default where it sounds before any.
    std::array<std::optional<TInstrument>, kChannels> initial{};
    // Every instrument the song plays, in the order met, without repeats.
    std::vector<TInstrument> instruments;
};

TSongPlan songPlan(const std::vector<std::uint8_t>& song);

// A note as it picks the samples that sound it: key and velocity.
using TNote = std::pair<int, int>;

// Every note the song plays, by the instrument its channel holds at that moment.
std::map<TInstrument, std::set<TNote>> songNotes(const std::vector<std::uint8_t>& song);

}  // namespace kiri
