/*
 * Works out from a MIDI song's events which channels and instruments it needs. One pass gathers
 * each channel's earliest program change and earliest sounding note, and comparing the two settles
 * the starting instrument. A second function replays the events in time order to learn which
 * instrument sounds each note. In both, a bank select takes effect only at the channel's next
 * program change.
 */
#include "frontend/sdl/song_plan.h"

#include <algorithm>

#include "platform/media_player.h"

namespace kiri {

namespace {

constexpr int kPercussionChannel = 9;
constexpr int kDrumBank = 128;

TInstrument defaultInstrument(int channel) {
    return {channel == kPercussionChannel ? kDrumBank : 0, 0};
}

}  // namespace

TSongPlan songPlan(const std::vector<std::uint8_t>& song) {
    struct TFirst {
        std::optional<std::uint32_t> change;
        std::optional<std::uint32_t> note;
    };
    std::array<TFirst, TSongPlan::kChannels> first;
    std::array<int, TSongPlan::kChannels> bank{};
    TSongPlan plan;
    const auto add = [&](TInstrument instrument) {
        if (std::find(plan.instruments.begin(), plan.instruments.end(), instrument) ==
            plan.instruments.end())
            plan.instruments.push_back(instrument);
    };
    forEachMidiEvent(song, [&](const TMidiEvent& e) {
        const int channel = e.status & 0x0F;
        const auto at = static_cast<std::size_t>(channel);
        // Marked before the event's kind is looked at, so a channel that gets nothing but
        // controllers still counts as used.
        plan.used[at] = true;
        switch (e.status & 0xF0) {
            case 0xB0:
                if (e.data1 == 0) bank[at] = e.data2;  // bank select
                break;
            case 0xC0: {
                // Bank 8 and then program 5 give {8, 5} on channel 0 but {128, 5} on channel 9,
                // where the selected bank is ignored.
                const TInstrument instrument{channel == kPercussionChannel ? kDrumBank : bank[at],
                                             e.data1};
                add(instrument);
                // A track read later can hold an earlier tick, so ticks are compared; on equal
                // ticks the change read first stays.
                if (!first[at].change || e.tick < *first[at].change) {
                    first[at].change = e.tick;
                    plan.initial[at] = instrument;
                }
                break;
            }
            case 0x90:
                // A note-on with velocity 0 is MIDI's other way to write a note-off, so it does
                // not count as sounding.
                if (e.data2 > 0 && (!first[at].note || e.tick < *first[at].note))
                    first[at].note = e.tick;
                break;
        }
    });
    for (int channel = 0; channel < TSongPlan::kChannels; ++channel) {
        const TFirst& f = first[static_cast<std::size_t>(channel)];
        // A note at tick 0 with the first change at 480 starts on the default; with both at 480
        // the change wins.
        if (f.note && (!f.change || *f.note < *f.change)) {
            plan.initial[static_cast<std::size_t>(channel)] = defaultInstrument(channel);
            add(defaultInstrument(channel));
        }
    }
    return plan;
}

std::map<TInstrument, std::set<TNote>> songNotes(const std::vector<std::uint8_t>& song) {
    // The tracks are read one after another: the events go back into time order
    // so that a program change in one track counts for the notes after it in another.
    std::vector<TMidiEvent> events;
    forEachMidiEvent(song, [&](const TMidiEvent& e) { events.push_back(e); });
    // The sort must be stable: a bank select and its program change often share a tick and have to
    // keep their order.
    std::stable_sort(events.begin(), events.end(),
                     [](const TMidiEvent& a, const TMidiEvent& b) { return a.tick < b.tick; });
    std::array<int, TSongPlan::kChannels> bank{};
    std::array<TInstrument, TSongPlan::kChannels> holding;
    for (int channel = 0; channel < TSongPlan::kChannels; ++channel)
        holding[static_cast<std::size_t>(channel)] = defaultInstrument(channel);
    std::map<TInstrument, std::set<TNote>> notes;
    for (const TMidiEvent& e : events) {
        const int channel = e.status & 0x0F;
        const auto at = static_cast<std::size_t>(channel);
        switch (e.status & 0xF0) {
            case 0xB0:
                if (e.data1 == 0) bank[at] = e.data2;
                break;
            case 0xC0:
                holding[at] = {channel == kPercussionChannel ? kDrumBank : bank[at], e.data1};
                break;
            case 0x90:
                if (e.data2 > 0) notes[holding[at]].emplace(e.data1, e.data2);
                break;
        }
    }
    return notes;
}

}  // namespace kiri
