// A soundfont cut down to what some songs play: the presets they select, and of
// those only the zones their notes reach, with the instruments, samples and sample
// data behind them. FluidSynth keeps a table for every preset of a soundfont it
// loads and reads every sample of an instrument it selects, whether a note needs
// it or not, so the game's music costs megabytes less with the small file.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiri::sf2 {

// A preset as MIDI selects it: bank (128 for drum kits) and program.
using TPresetId = std::pair<int, int>;
// The notes played on a preset, as key and velocity: they choose its zones.
using TNotes = std::set<std::pair<int, int>>;

struct ESoundfontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TSubset {
    std::string file;               // the new soundfont
    std::vector<TPresetId> kept;    // the presets it holds, by bank and program
    std::vector<TPresetId> absent;  // those asked for that neither it nor a stand-in holds
};

// Takes the presets asked for out of `source`, a whole .sf2 file, each with the
// zones that its notes reach and its global zone. Where the source lacks a preset,
// the one a synthesiser falls back to is kept instead, as FluidSynth
// chooses it: the same program in bank 0, else the piano (bank 0, program 0), or
// for a drum kit the standard kit (bank 128, program 0). Throws ESoundfontError when the source is
// not a soundfont or any of its sizes and indices do not hold together.
TSubset subsetSoundfont(std::string_view source, const std::map<TPresetId, TNotes>& wanted);

}  // namespace kiri::sf2
