// kiri_soundfont: cuts a General MIDI soundfont down to the instruments of our songs,
// and of those to the samples of the notes they play.
//
//   kiri_soundfont <out.sf2> <source.sf2> <song.mid>...
//
// The songs are read as the game's music player reads them before it plays, so the
// small soundfont holds every instrument they select, the drum kits included.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/tool_files.h"
#include "frontend/sdl/song_plan.h"
#include "soundfont/sf2_subset.h"

namespace {

int run(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::cerr << "usage: kiri_soundfont <out.sf2> <source.sf2> <song.mid>...\n";
        return 2;
    }
    std::map<kiri::sf2::TPresetId, kiri::sf2::TNotes> wanted;
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::string song;
        if (!kiri::tools::readFile(args[i], song)) {
            std::cerr << "kiri_soundfont: cannot read " << args[i] << "\n";
            return 1;
        }
        const std::vector<std::uint8_t> bytes(song.begin(), song.end());
        // An instrument held ready but never played still needs its preset.
        for (const kiri::TInstrument& instrument : kiri::songPlan(bytes).instruments)
            wanted[instrument];
        for (const auto& [instrument, notes] : kiri::songNotes(bytes))
            wanted[instrument].insert(notes.begin(), notes.end());
    }
    std::string source;
    if (!kiri::tools::readFile(args[1], source)) {
        std::cerr << "kiri_soundfont: cannot read " << args[1] << "\n";
        return 1;
    }
    const kiri::sf2::TSubset subset = kiri::sf2::subsetSoundfont(source, wanted);
    for (const auto& [bank, program] : subset.absent)
        std::cerr << "kiri_soundfont: " << args[1] << " has no instrument for bank " << bank
                  << " program " << program << "\n";
    if (!kiri::tools::writeFile(args[0], subset.file)) {
        std::cerr << "kiri_soundfont: cannot write " << args[0] << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "kiri_soundfont: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
}
