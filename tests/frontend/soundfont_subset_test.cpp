// The build's soundfont cutter: a small soundfont written here is cut down and
// played through FluidSynth, damaged copies of it are refused, and the game's own
// music soundfont holds every instrument the songs select and sounds.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/sdl/song_plan.h"
#include "soundfont/sf2_subset.h"
#include "test_support.h"

namespace kiri {
namespace {

using sf2::TPresetId;

// Low byte first; bits above the sixteenth are dropped. le16(0x8001) gives the bytes 01 80. The
// braces list two characters, so a zero byte is kept as data.
std::string le16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
// The size field counts the body without its padding. An odd body gets one zero byte so that the
// next chunk starts at an even offset: a body of 3 bytes makes 4 + 4 + 3 + 1 = 12.
std::string chunk(const std::string& id, const std::string& body) {
    return id + le32(static_cast<std::uint32_t>(body.size())) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}
// Pads with zeros or cuts to 20 bytes; a name of 20 characters or more ends without a zero byte.
std::string name20(const std::string& name) {
    std::string out = name;
    out.resize(20, '\0');
    return out;
}

// A soundfont made of these parts. Each zone is a list of generators (operator,
// amount); the one naming an instrument or a sample comes last, as it must.
using TZone = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
// One sample header and its wave. The type is 1 for mono, 2 for right and 4 for left; for a stereo
// half, link is the index of the other half in the list given to buildSoundfont.
struct TFontSample {
    std::string name;
    std::int16_t level;  // a square wave of this height
    std::uint16_t type = 1;
    std::uint16_t link = 0;
};
struct TFontInstrument {
    std::string name;
    std::vector<TZone> zones;
};
// Bank and program together identify the preset, and its zones name instruments by index, as an
// instrument's zones name samples.
struct TFontPreset {
    std::string name;
    int bank;
    int program;
    std::vector<TZone> zones;
};

constexpr std::uint32_t kSamplePoints = 4000;

// Builds the file from the inside out: sample data and headers first, then the preset and
// instrument tables, then the chunks around them. Indices in the zones are written unchecked, so
// they must match the order of the lists.
std::string buildSoundfont(const std::vector<TFontPreset>& presets,
                           const std::vector<TFontInstrument>& instruments,
                           const std::vector<TFontSample>& samples) {
    std::string smpl;
    std::string shdr;
    for (const TFontSample& s : samples) {
        // Offsets in the headers count 16-bit points, not bytes. Each sample takes 4000 points
        // plus 46 of silence, so the second starts at 4046.
        const auto start = static_cast<std::uint32_t>(smpl.size() / 2);
        // The sign flips every 50 points, a period of 100. The loop set below runs from point 100
        // to 3900, 38 whole periods, so it repeats without a jump.
        for (std::uint32_t i = 0; i < kSamplePoints; ++i)
            smpl += le16(static_cast<std::uint16_t>(i / 50 % 2 ? s.level : -s.level));
        smpl.append(46 * 2, '\0');
        // A record is 46 bytes: name 20, five 32-bit fields 20, key and correction 2, link 2, type
        // 2. The end field is thus at offset 24 and the type at 44, which the damage cases rely
        // on. std::string{60, 0} is the two bytes 60 and 0; with parentheses it would be 60 zero
        // bytes.
        shdr += name20(s.name) + le32(start) + le32(start + kSamplePoints) + le32(start + 100) +
                le32(start + kSamplePoints - 100) + le32(44100) + std::string{60, 0} +
                le16(s.link) + le16(s.type);
    }
    // The closing record, padded to the same 46 bytes.
    shdr += name20("EOS") + std::string(26, '\0');
    // Headers, zones and generators of one level; no modulators.
    struct TLevel {
        std::string headers, bags, mods, gens;
    };
    // Serializes presets or instruments, which share one layout: a header points to its first zone
    // and a zone to its first generator. Neither stores a count, so a range ends where the next
    // record's begins. bagField is the offset of the zone index in a header of headerSize bytes.
    const auto level = [](const auto& members, const auto& header, std::size_t headerSize,
                          std::size_t bagField) {
        TLevel out;
        std::size_t bags = 0;
        std::size_t gens = 0;
        for (const auto& member : members) {
            // Written before the member's own zones are counted, so the index is that of its first
            // zone. The presets of smallFont, with 1, 2, 1 and 1 zones, get 0, 1, 3 and 4.
            out.headers += header(member, bags);
            for (const TZone& zone : member.zones) {
                // The second field is the modulator index, zero throughout as there are none.
                out.bags += le16(static_cast<std::uint32_t>(gens)) + le16(0);
                for (const auto& [op, amount] : zone) out.gens += le16(op) + le16(amount);
                gens += zone.size();
                ++bags;
            }
        }
        // The closing header carries the total zone count, which bounds the last member's zones: 5
        // for the presets of smallFont. The zone and generator tables get a closing record for the
        // same reason, and the modulator table consists of nothing else.
        std::string terminal = name20("END");
        terminal.resize(headerSize, '\0');
        terminal.replace(bagField, 2, le16(static_cast<std::uint32_t>(bags)));
        out.headers += terminal;
        out.bags += le16(static_cast<std::uint32_t>(gens)) + le16(0);
        out.gens += std::string(4, '\0');
        out.mods = std::string(10, '\0');
        return out;
    };
    // A preset header is 20 + 2 + 2 + 2 + 12 = 38 bytes, with its zone index at 24.
    const TLevel p = level(
        presets,
        [](const TFontPreset& preset, std::size_t bag) {
            return name20(preset.name) + le16(static_cast<std::uint32_t>(preset.program)) +
                   le16(static_cast<std::uint32_t>(preset.bank)) +
                   le16(static_cast<std::uint32_t>(bag)) + std::string(12, '\0');
        },
        38, 24);
    // An instrument header is the name and the zone index, 20 + 2 = 22 bytes.
    const TLevel i = level(
        instruments,
        [](const TFontInstrument& instrument, std::size_t bag) {
            return name20(instrument.name) + le16(static_cast<std::uint32_t>(bag));
        },
        22, 20);
    // The explicit lengths 8 and 10 take in the literals' terminating zero, which also makes both
    // bodies even.
    const std::string info = chunk("ifil", le16(2) + le16(1)) +
                             chunk("isng", std::string("EMU8000", 8)) +
                             chunk("INAM", std::string("Test font", 10));
    const std::string pdta = chunk("phdr", p.headers) + chunk("pbag", p.bags) +
                             chunk("pmod", p.mods) + chunk("pgen", p.gens) +
                             chunk("inst", i.headers) + chunk("ibag", i.bags) +
                             chunk("imod", i.mods) + chunk("igen", i.gens) + chunk("shdr", shdr);
    // The four-letter form or list type belongs to the body, so the size field counts it. "sfbk"
    // therefore stands at byte 8 of the file.
    return chunk("RIFF", "sfbk" + chunk("LIST", "INFO" + info) +
                             chunk("LIST", "sdta" + chunk("smpl", smpl)) +
                             chunk("LIST", "pdta" + pdta));
}

constexpr std::uint16_t kPan = 17;
// The amount packs the lowest key in the low byte and the highest in the high byte: 60 | 127 << 8
// covers keys 60 to 127.
constexpr std::uint16_t kKeyRange = 43;
constexpr std::uint16_t kInstrument = 41;
constexpr std::uint16_t kSampleId = 53;

// Five samples (a stereo pair among them), three instruments, four presets; the
// piano has a sample for the low keys and one for the high.
std::string smallFont() {
    // The kit and the bell share instrument 2. The pad's first zone, in both its preset and its
    // instrument, names no target and only sets a pan: it is a global zone whose setting applies
    // to the zones after it.
    return buildSoundfont({{"Piano", 0, 0, {{{kInstrument, 0}}}},
                           {"Pad", 0, 5, {{{kPan, 100}}, {{kInstrument, 1}}}},
                           {"Kit", 128, 0, {{{kInstrument, 2}}}},
                           {"Bell", 0, 7, {{{kInstrument, 2}}}}},
                          {{"piano",
                            {{{kKeyRange, 0 | 59 << 8}, {kSampleId, 0}},
                             {{kKeyRange, 60 | 127 << 8}, {kSampleId, 4}}}},
                           {"pad", {{{kPan, 20}}, {{kSampleId, 1}}}},
                           {"kit", {{{kSampleId, 3}}}}},
                          {{"piano lo", 1000},
                           {"pad L", 2000, 4, 2},
                           {"pad R", 3000, 2, 1},
                           {"kit", 4000},
                           {"piano hi", 1500}});
}

// FluidSynth with one soundfont loaded from a file.
class TSynth {
public:
    // A failed load leaves font_ at FLUID_FAILED, so callers check loaded() before presets(),
    // which looks the font up by that id.
    explicit TSynth(const std::string& path) {
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", 44100);
        synth_ = new_fluid_synth(settings_);
        font_ = fluid_synth_sfload(synth_, path.c_str(), 0);
    }
    // The synth uses the settings, so it goes first.
    ~TSynth() {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    // A copy would delete the same synth and settings twice.
    TSynth(const TSynth&) = delete;
    TSynth& operator=(const TSynth&) = delete;

    bool loaded() const { return font_ != FLUID_FAILED; }
    fluid_synth_t* synth() const { return synth_; }

    std::set<TPresetId> presets() const {
        std::set<TPresetId> ids;
        fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, font_);
        fluid_sfont_iteration_start(font);
        while (fluid_preset_t* preset = fluid_sfont_iteration_next(font))
            ids.emplace(fluid_preset_get_banknum(preset), fluid_preset_get_num(preset));
        return ids;
    }
    // The loudest sample of `frames` frames rendered now.
    int loudest(int frames) const {
        // Left and right are interleaved in one buffer, at offsets 0 and 1 with a step of 2, hence
        // two values per frame. Rendering moves the synth's time forward, though the method is
        // const.
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        fluid_synth_write_s16(synth_, frames, out.data(), 0, 2, out.data(), 1, 2);
        int peak = 0;
        // Widened to int first, so that -32768 has an absolute value.
        for (std::int16_t s : out) peak = std::max(peak, std::abs(int{s}));
        return peak;
    }
    // Plays key 60 on channel 0 and gives its peak. The bank is selected first because the program
    // change looks up its preset in the current bank. The 512 frames rendered at the end are
    // thrown away, so that what is left of this note doesn't count in the next peak.
    int playNote(int bank, int program) const {
        fluid_synth_bank_select(synth_, 0, static_cast<unsigned>(bank));
        fluid_synth_program_change(synth_, 0, program);
        fluid_synth_noteon(synth_, 0, 60, 127);
        const int peak = loudest(2048);
        fluid_synth_all_sounds_off(synth_, 0);
        loudest(512);
        return peak;
    }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int font_ = FLUID_FAILED;
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

TEST(SoundfontSubset, KeepsWhatIsAskedForOrItsStandInAndItPlays) {
    const std::string source = smallFont();
    // The pad as asked; an unknown kit falls back to the standard kit, a bank the
    // font lacks to bank 0, a program missing everywhere to the piano.
    const sf2::TNotes middleC{{60, 100}};
    const sf2::TSubset subset = sf2::subsetSoundfont(
        source, {{{0, 5}, middleC}, {{128, 16}, middleC}, {{8, 0}, middleC}, {{3, 99}, middleC}});
    // Four requests leave three presets, since {8, 0} and {3, 99} both end at {0, 0}.
    EXPECT_EQ(subset.kept, (std::vector<TPresetId>{{0, 0}, {0, 5}, {128, 0}}));
    EXPECT_TRUE(subset.absent.empty());
    // Without the piano nothing stands in.
    const sf2::TSubset padOnly = sf2::subsetSoundfont(subset.file, {{{0, 5}, middleC}});
    // The cutter's own output is cut again, so it must be valid input too. {3, 99} is reported as
    // absent because this font no longer has {0, 0}.
    EXPECT_EQ(sf2::subsetSoundfont(padOnly.file, {{{0, 5}, middleC}, {{3, 99}, middleC}}).absent,
              (std::vector<TPresetId>{{3, 99}}));
    // The bell's preset went, and the low piano sample no note reaches.
    EXPECT_EQ(subset.file.find("Bell"), std::string::npos);
    // Key 60 is the first key of the piano's upper zone, so the zone for keys 0 to 59 is never
    // reached. Sample names stand in the file as plain text, which is why a search finds them.
    EXPECT_EQ(subset.file.find("piano lo"), std::string::npos);
    EXPECT_NE(subset.file.find("piano hi"), std::string::npos);

    test::TTempDir dir;
    const std::string path =
        dir.write("subset.sf2", test::TBytes(subset.file.begin(), subset.file.end()));
    const TSynth synth(path);
    ASSERT_TRUE(synth.loaded());
    EXPECT_EQ(synth.presets(), (std::set<TPresetId>{{0, 0}, {0, 5}, {128, 0}}));
    for (const auto& [bank, program] : subset.kept)
        EXPECT_GT(synth.playNote(bank, program), 100) << bank << ":" << program;
}

TEST(SoundfontSubset, OnlyTheSamplesThatTheNotesReachRemain) {
    const std::string source = smallFont();
    // Pairs of key and velocity. Both keys lie in the piano's lower zone, 0 to 59.
    const sf2::TNotes low{{40, 80}, {48, 100}};
    const std::string pianoLow = sf2::subsetSoundfont(source, {{{0, 0}, low}}).file;
    EXPECT_NE(pianoLow.find("piano lo"), std::string::npos);
    EXPECT_EQ(pianoLow.find("piano hi"), std::string::npos);
    // Keys 48 and 72 lie on either side of the split at 60.
    const std::string pianoBoth =
        sf2::subsetSoundfont(source, {{{0, 0}, {{48, 100}, {72, 100}}}}).file;
    EXPECT_NE(pianoBoth.find("piano lo"), std::string::npos);
    EXPECT_NE(pianoBoth.find("piano hi"), std::string::npos);
    // A preset selected but never played keeps no sample.
    EXPECT_EQ(sf2::subsetSoundfont(source, {{{0, 0}, {}}}).file.find("piano"), std::string::npos);

    // The pad brings both halves of its stereo pair, though its zone names one: its
    // preset and instrument records (header, two zones, two generators each) and
    // two samples' headers and data.
    const std::string withPad = sf2::subsetSoundfont(source, {{{0, 0}, low}, {{0, 5}, low}}).file;
    // (4000 + 46) * 2 = 8092 bytes. A preset adds 38 + 8 + 8 = 54 and an instrument 22 + 8 + 8 =
    // 38, so the pad should cost 54 + 38 + 2 * (46 + 8092) = 16368 bytes. Closing records are in
    // both files and cancel out.
    const std::size_t sampleBytes = (kSamplePoints + 46) * 2;
    const std::size_t presetBytes = 38 + 2 * 4 + 2 * 4;
    const std::size_t instrumentBytes = 22 + 2 * 4 + 2 * 4;
    EXPECT_EQ(withPad.size() - pianoLow.size(),
              presetBytes + instrumentBytes + 2 * (46 + sampleBytes));
    EXPECT_NE(withPad.find("pad R"), std::string::npos);
}

TEST(SoundfontSubset, RefusesDamagedSoundfonts) {
    const std::string good = smallFont();
    // Gives the offset of a chunk's id; its size field is 4 bytes further and its body 8.
    const auto at = [&](const std::string& id) { return good.find(id); };
    // Overwrites in place, so the file's length and the offsets of everything else stay the same.
    const auto patched = [&](std::size_t offset, const std::string& bytes) {
        std::string bad = good;
        bad.replace(offset, bytes.size(), bytes);
        return bad;
    };
    // The offsets pick single fields. The second preset's zone index becomes 9 of 5 zones; the
    // second zone's generator index 40 of 5. The first preset generator asks for instrument 3
    // where 0 to 2 exist, and the piano's second generator, after its key range, for sample 9
    // where 0 to 4 exist. The first sample ends at 0x100000 though the data has 5 * 4046 = 20230
    // points.
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"not a RIFF file", "RIFX" + good.substr(4)},
        {"not a soundfont", patched(8, "WAVE")},
        {"cut off", good.substr(0, good.size() - 10)},
        {"a chunk past its list", patched(at("phdr") + 4, le32(0x7FFF))},
        {"no preset data", patched(at("pdta"), "pdtx")},
        {"presets not whole records", patched(at("phdr") + 4, le32(38 * 5 - 2))},
        {"zones out of order", patched(at("phdr") + 8 + 38 + 24, le16(9))},
        {"a zone past its generators", patched(at("pbag") + 8 + 4, le16(40))},
        {"an instrument past the end", patched(at("pgen") + 8 + 2, le16(3))},
        {"a sample past the end", patched(at("igen") + 8 + 4 + 2, le16(9))},
        {"a sample past the data", patched(at("shdr") + 8 + 24, le32(0x100000))},
        {"a ROM sample played", patched(at("shdr") + 8 + 4 * 46 + 44, le16(0x8001))},
    };
    // The request plays piano key 60, which reaches the fifth sample, the one the last case marks
    // as ROM.
    for (const auto& c : cases)
        EXPECT_THROW(sf2::subsetSoundfont(c.file, {{{0, 0}, {{60, 100}}}}), sf2::ESoundfontError)
            << c.what;
}

TEST(GameSoundfont, HoldsEverySongsInstrumentsAndPlaysThem) {
    const std::filesystem::path data = KIRIMIYA_DATA_DIR;
    if (!std::filesystem::exists(data / "music.sf2"))
        GTEST_SKIP() << "no music.sf2 was built: Debian's fluid-soundfont-gm is not installed";
    const TSynth synth((data / "music.sf2").string());
    ASSERT_TRUE(synth.loaded());
    const std::set<TPresetId> presets = synth.presets();
    for (const char* song : {"bgm1.mid", "bgm2.mid", "bgm3.mid"}) {
        const std::string bytes = readAll(data / song);
        const TSongPlan plan = songPlan(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        // An empty plan would let the loop below pass without checking anything.
        ASSERT_FALSE(plan.instruments.empty()) << song;
        for (const TInstrument& instrument : plan.instruments)
            EXPECT_TRUE(presets.count(instrument))
                << song << " " << instrument.first << ":" << instrument.second;
        // Every note of the song sounds, each on the instrument its channel holds.
        for (const auto& [instrument, notes] :
             songNotes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) {
            // Bank before program, as in playNote.
            fluid_synth_bank_select(synth.synth(), 0, static_cast<unsigned>(instrument.first));
            fluid_synth_program_change(synth.synth(), 0, instrument.second);
            for (const auto& [key, velocity] : notes) {
                fluid_synth_noteon(synth.synth(), 0, key, velocity);
                EXPECT_GT(synth.loudest(2048), 0) << song << " " << instrument.first << ":"
                                                  << instrument.second << " key " << key;
                // Silenced and rendered on, since the check above asks only for a peak over 0 and
                // the remains of one note could satisfy it for the next.
                fluid_synth_all_sounds_off(synth.synth(), 0);
                synth.loudest(512);
            }
        }
        // The song's first seconds, played as the game plays it, are heard.
        fluid_player_t* player = new_fluid_player(synth.synth());
        ASSERT_EQ(fluid_player_add_mem(player, bytes.data(), bytes.size()), FLUID_OK);
        // The player has no thread or audio driver here: it advances as the synth renders, so the
        // calls to loudest below move the song along.
        fluid_player_play(player);
        int peak = 0;
        // 132300 / 1024 gives 129 blocks, just under three seconds at 44100 Hz.
        for (int block = 0; block < 44100 * 3 / 1024; ++block)
            peak = std::max(peak, synth.loudest(1024));
        // The player refers to the synth, so it is deleted while the synth still exists.
        fluid_player_stop(player);
        delete_fluid_player(player);
        // Channel -1 means all channels; the next song uses the same synth.
        fluid_synth_all_sounds_off(synth.synth(), -1);
        EXPECT_GT(peak, 300) << song;
    }
}

}  // namespace
}  // namespace kiri
