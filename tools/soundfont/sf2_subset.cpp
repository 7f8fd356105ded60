/*
 * Cuts a soundfont down in memory, from one view of bytes to a new string. subsetSoundfont splits
 * the RIFF chunks into fixed-size record tables, and TLevel reads the preset and instrument tables
 * alike, since both have the same shape. The indices are checked first, because the later steps
 * follow them without bounds checks. Notes are then carried down from presets to instruments to
 * samples, marking the zones they reach. What is marked gets new numbers in ascending order, and
 * TLevelOut writes the records in that same order so that numbers and positions agree.
 */
#include "soundfont/sf2_subset.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace kiri::sf2 {

namespace {

constexpr int kDrumBank = 128;
// Generators that name the level below: a preset zone's instrument, an
// instrument zone's sample.
constexpr std::uint16_t kGenInstrument = 41;
constexpr std::uint16_t kGenSampleId = 53;
// Generators that limit a zone to some keys or velocities: low byte the lowest,
// high byte the highest.
constexpr std::uint16_t kGenKeyRange = 43;
// through() picks its row by subtracting kGenKeyRange from the generator number, so these two
// constants have to stay neighbours.
constexpr std::uint16_t kGenVelocityRange = 44;
// Every sample is followed by at least this many zero data points.
constexpr std::size_t kSampleGap = 46;
// Sample types: the halves of a stereo pair or a chain link to each other; ROM
// samples have no data in the file.
constexpr std::uint16_t kLinkedTypes = 2 | 4 | 8;
constexpr std::uint16_t kRomSample = 0x8000;

// Sizes of the records of the preset data.
constexpr std::size_t kPresetSize = 38;
constexpr std::size_t kInstrumentSize = 22;
constexpr std::size_t kBagSize = 4;
constexpr std::size_t kModSize = 10;
constexpr std::size_t kGenSize = 4;
constexpr std::size_t kSampleSize = 46;
// In a sample header the name is followed by four 32-bit positions, counted in data points: start
// at 20, end at 24, loop start at 28 and loop end at 32. The code reaches them as kNameSize plus
// 0, 4, 8 and 12.
constexpr std::size_t kNameSize = 20;

// Being noreturn, it can end a function that returns a value, as in listBody and chunkBody.
[[noreturn]] void fail(const std::string& why) {
    throw ESoundfontError(why);
}

// Reads a little-endian number: bytes 34 12 give 0x1234. The casts to unsigned char keep bytes
// from 0x80 up from being sign-extended into the high half. There is no bounds check, so callers
// must know that both bytes are there.
std::uint16_t u16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t u32(std::string_view bytes, std::size_t at) {
    return u16(bytes, at) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}

// Overwrites two bytes in place, so the string must already reach past at + 1. Bits above the low
// 16 are dropped.
void put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Used for the zone records, whose counts fit in 16 bits: the kept zones are some of the source's,
// each copied once, and the source numbers them with 16-bit indices itself.
void append16(std::string& bytes, std::size_t value) {
    bytes.append(2, '\0');
    put16(bytes, bytes.size() - 2, static_cast<std::uint32_t>(value));
}

// Both views point into the source bytes and own nothing. The body excludes the 8-byte header and
// any padding byte.
struct TChunk {
    std::string_view id;
    std::string_view body;
};

// The chunks of a RIFF body, each checked to lie inside it.
std::vector<TChunk> chunksOf(std::string_view body, const std::string& where) {
    std::vector<TChunk> chunks;
    std::size_t at = 0;
    while (at < body.size()) {
        if (body.size() - at < 8) fail("a chunk header in " + where + " is cut off");
        const std::string_view id = body.substr(at, 4);
        const std::uint32_t size = u32(body, at + 4);
        // Compares with what is left after the header instead of adding the size to the position,
        // so a huge size cannot wrap around. The test for 8 remaining bytes has to come first, or
        // this subtraction would wrap.
        if (size > body.size() - at - 8)
            fail("chunk '" + std::string(id) + "' runs past the end of " + where);
        chunks.push_back({id, body.substr(at + 8, size)});
        // Chunks start at even offsets, and the padding byte is not part of the size: a body of 5
        // bytes moves on by 8 + 5 + 1 = 14. If the last padding byte is absent, the position
        // passes the end and the loop simply stops.
        at += 8 + std::size_t{size} + (size & 1);
    }
    return chunks;
}

// Returns what follows the four-byte list type, ready for chunksOf. The first list of the type
// wins.
std::string_view listBody(const std::vector<TChunk>& chunks, std::string_view type) {
    for (const TChunk& c : chunks)
        if (c.id == "LIST" && c.body.size() >= 4 && c.body.substr(0, 4) == type)
            return c.body.substr(4);
    fail("the soundfont has no " + std::string(type) + " list");
}

std::string_view chunkBody(const std::vector<TChunk>& chunks, std::string_view id) {
    for (const TChunk& c : chunks)
        if (c.id == id) return c.body;
    fail("the soundfont has no '" + std::string(id) + "' chunk");
}

// A chunk of fixed-size records; the last is the terminal record.
struct TTable {
    std::string_view data;
    std::size_t recordSize = 0;

    // Counts the terminal record too, so the real entries number one less.
    std::size_t count() const { return data.size() / recordSize; }
    std::string_view at(std::size_t i) const { return data.substr(i * recordSize, recordSize); }
};

TTable table(const std::vector<TChunk>& chunks, std::string_view id, std::size_t recordSize) {
    const std::string_view body = chunkBody(chunks, id);
    // Refusing an empty chunk guarantees at least one record, which keeps the count() - 1 used for
    // members and samples from wrapping below zero.
    if (body.empty() || body.size() % recordSize != 0)
        fail("'" + std::string(id) + "' is not a whole number of records");
    return {body, recordSize};
}

// One level of the soundfont's hierarchy: presets or instruments, whose zones
// (bags) each hold a run of modulators and generators; one generator of a zone
// may name a member of the level below.
struct TLevel {
    std::string name;
    TTable headers;
    TTable bags;
    TTable mods;
    TTable gens;
    // A header says only where its zones start; they end where the next header's start. The
    // terminal header supplies that end for the last member, which is why firstBag may be asked
    // for index members().
    std::size_t bagField = 0;  // where a header holds the index of its first zone
    std::uint16_t linkGenerator = 0;

    std::size_t members() const { return headers.count() - 1; }
    std::size_t firstBag(std::size_t header) const { return u16(headers.at(header), bagField); }

    // Each header's zones follow the last's, each zone's generators and modulators
    // the last's, within their tables, and every zone names a member of the level
    // below that is there.
    void check(std::size_t below) const {
        if (headers.count() < 2) fail("the soundfont has no " + name);
        // Equal indices are allowed and mean a member without zones. The end must be strictly
        // below bags.count(), since the zone after the last one is read as well to learn where the
        // last one's generators and modulators stop.
        for (std::size_t i = 0; i < members(); ++i)
            if (firstBag(i) > firstBag(i + 1) || firstBag(i + 1) >= bags.count())
                fail("the zones of " + name + " " + std::to_string(i) + " are out of order");
        for (std::size_t j = firstBag(0); j < firstBag(members()); ++j) {
            const std::string_view bag = bags.at(j);
            const std::string_view next = bags.at(j + 1);
            // A zone record holds its first generator index at byte 0 and its first modulator
            // index at byte 2. Here an end equal to the table's count is allowed, as it is only a
            // limit and no record is read there.
            if (u16(bag, 0) > u16(next, 0) || u16(next, 0) > gens.count() ||
                u16(bag, 2) > u16(next, 2) || u16(next, 2) > mods.count())
                fail("a zone of the " + name + " reaches past its generators or modulators");
            for (std::size_t g = u16(bag, 0); g < u16(next, 0); ++g)
                if (u16(gens.at(g), 0) == linkGenerator && u16(gens.at(g), 2) >= below)
                    fail("a zone of the " + name + " names one past the end");
        }
    }

    std::size_t firstGen(std::size_t bag) const { return u16(bags.at(bag), 0); }

    // The member of the level below that a zone names.
    std::optional<std::uint16_t> link(std::size_t bag) const {
        // A generator record is its number at byte 0 and its amount at byte 2. The first linking
        // generator decides; a zone without one yields nothing, which is how a global zone is
        // recognised.
        for (std::size_t g = firstGen(bag); g < firstGen(bag + 1); ++g)
            if (u16(gens.at(g), 0) == linkGenerator) return u16(gens.at(g), 2);
        return std::nullopt;
    }

    // The notes that a zone's key and velocity ranges let through.
    TNotes through(std::size_t bag, const TNotes& notes) const {
        // Row 0 is for keys and row 1 for velocities, both fully open unless a generator narrows
        // them. An amount of 0x3C24 has low byte 0x24 and high byte 0x3C, so it lets keys 36 to 60
        // through, both ends included. If a range is given twice, the later one replaces the
        // earlier.
        int ranges[2][2] = {{0, 127}, {0, 127}};
        for (std::size_t g = firstGen(bag); g < firstGen(bag + 1); ++g) {
            const std::uint16_t op = u16(gens.at(g), 0);
            if (op != kGenKeyRange && op != kGenVelocityRange) continue;
            const std::uint16_t amount = u16(gens.at(g), 2);
            ranges[op - kGenKeyRange][0] = amount & 0xFF;
            ranges[op - kGenKeyRange][1] = amount >> 8;
        }
        TNotes reached;
        for (const auto& [key, velocity] : notes)
            if (key >= ranges[0][0] && key <= ranges[0][1] && velocity >= ranges[1][0] &&
                velocity <= ranges[1][1])
                reached.emplace(key, velocity);
        return reached;
    }

    // A header's zones that the notes reach, each with the notes that reach it, and
    // its global zone (a first zone that names nothing), which applies to them all.
    std::vector<std::pair<std::size_t, TNotes>> zonesReached(std::size_t header,
                                                             const TNotes& notes) const {
        std::vector<std::pair<std::size_t, TNotes>> zones;
        for (std::size_t j = firstBag(header); j < firstBag(header + 1); ++j) {
            const std::optional<std::uint16_t> named = link(j);
            if (!named) {
                // Zones after the first that name nothing are ignored by players.
                if (j == firstBag(header)) zones.emplace_back(j, notes);
                continue;
            }
            // A zone that no note reaches is left out, so with an empty set of notes only a global
            // zone can remain.
            if (TNotes reached = through(j, notes); !reached.empty())
                zones.emplace_back(j, std::move(reached));
        }
        return zones;
    }
};

// Collects the four tables of one level as bytes. Call copy once for each kept member, in the
// order of their new numbers, and then close once; the current table sizes serve as the indices of
// whatever is appended next.
struct TLevelOut {
    std::string headers;
    std::string bags;
    std::string mods;
    std::string gens;

    // Copies a header with some of its zones, their links renumbered.
    void copy(const TLevel& level, std::size_t header, const std::vector<std::size_t>& zones,
              const std::map<std::uint16_t, std::uint16_t>& renumber) {
        std::string record(level.headers.at(header));
        // The index has to be taken before the zones are appended: with 12 bytes of zones already
        // written, this member's first zone is number 3.
        put16(record, level.bagField, static_cast<std::uint32_t>(bags.size() / kBagSize));
        headers += record;
        for (std::size_t j : zones) {
            append16(bags, gens.size() / kGenSize);
            append16(bags, mods.size() / kModSize);
            for (std::size_t g = level.firstGen(j); g < level.firstGen(j + 1); ++g) {
                std::string gen(level.gens.at(g));
                // Only the linking generator changes, from the member's old number to its new one.
                // Other generators are copied byte for byte.
                if (u16(gen, 0) == level.linkGenerator) put16(gen, 2, renumber.at(u16(gen, 2)));
                gens += gen;
            }
            for (std::size_t m = u16(level.bags.at(j), 2); m < u16(level.bags.at(j + 1), 2); ++m)
                mods += level.mods.at(m);
        }
    }

    // The terminal records that close each table.
    void close(const char* terminalName, std::size_t headerSize, std::size_t bagField) {
        std::string terminal(headerSize, '\0');
        terminal.replace(0, std::char_traits<char>::length(terminalName), terminalName);
        // Each terminal index is taken before its own table is closed, so it equals the number of
        // real records. Appending the terminal zone, generator or modulator earlier would stretch
        // the last member or zone by one record.
        put16(terminal, bagField, static_cast<std::uint32_t>(bags.size() / kBagSize));
        headers += terminal;
        append16(bags, gens.size() / kGenSize);
        append16(bags, mods.size() / kModSize);
        gens.append(kGenSize, '\0');
        mods.append(kModSize, '\0');
    }
};

// Gives the members 0, 1, 2 and so on in ascending order: {3, 7, 9} becomes 3 to 0, 7 to 1 and 9
// to 2. Records must be written in the same ascending order for these numbers to match their
// positions.
std::map<std::uint16_t, std::uint16_t> numbered(const std::set<std::uint16_t>& members) {
    std::map<std::uint16_t, std::uint16_t> renumber;
    for (std::uint16_t member : members)
        renumber.emplace(member, static_cast<std::uint16_t>(renumber.size()));
    return renumber;
}

// Builds an identifier, a little-endian size and the body. The size leaves out the padding byte,
// just as chunksOf expects: a 5-byte body is stored with size 5 and takes 14 bytes.
std::string chunk(std::string_view id, std::string_view body) {
    std::string out(id);
    out.append(4, '\0');
    put32(out, 4, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() & 1) out += '\0';
    return out;
}

std::string list(std::string_view type, std::string_view body) {
    return chunk("LIST", std::string(type) + std::string(body));
}

}  // namespace

TSubset subsetSoundfont(std::string_view source, const std::map<TPresetId, TNotes>& wanted) {
    if (source.size() < 12 || source.substr(0, 4) != "RIFF" || source.substr(8, 4) != "sfbk")
        fail("not a soundfont");
    const std::uint32_t riffSize = u32(source, 4);
    // The RIFF size counts everything after the first 8 bytes, including the four of "sfbk", hence
    // the minimum of 4 and the riffSize - 4 bytes of chunks from offset 12. Bytes beyond the
    // stated size are ignored.
    if (riffSize < 4 || riffSize > source.size() - 8) fail("the soundfont is cut off");
    const std::vector<TChunk> top = chunksOf(source.substr(12, riffSize - 4), "the soundfont");
    const std::string_view info = listBody(top, "INFO");
    const std::string_view smpl =
        chunkBody(chunksOf(listBody(top, "sdta"), "the sample data"), "smpl");
    const std::vector<TChunk> pdta = chunksOf(listBody(top, "pdta"), "the preset data");

    const TLevel presets{"presets",
                         table(pdta, "phdr", kPresetSize),
                         table(pdta, "pbag", kBagSize),
                         table(pdta, "pmod", kModSize),
                         table(pdta, "pgen", kGenSize),
                         24,
                         kGenInstrument};
    const TLevel instruments{"instruments",
                             table(pdta, "inst", kInstrumentSize),
                             table(pdta, "ibag", kBagSize),
                             table(pdta, "imod", kModSize),
                             table(pdta, "igen", kGenSize),
                             20,
                             kGenSampleId};
    const TTable samples = table(pdta, "shdr", kSampleSize);
    // The counts passed on leave out the terminal records, so no zone can link to one. These
    // checks have to come before any walk over the zones.
    presets.check(instruments.members());
    instruments.check(samples.count() - 1);
    const std::size_t dataPoints = smpl.size() / 2;
    for (std::size_t i = 0; i + 1 < samples.count(); ++i)
        if (u32(samples.at(i), kNameSize) > u32(samples.at(i), kNameSize + 4) ||
            u32(samples.at(i), kNameSize + 4) > dataPoints)
            fail("a sample lies outside the sample data");

    // The presets asked for, or their stand-ins, in the order MIDI numbers them,
    // with the notes each plays.
    std::map<TPresetId, std::size_t> byId;
    // If two presets share a bank and program, emplace keeps the first.
    for (std::size_t i = 0; i < presets.members(); ++i)
        byId.emplace(TPresetId{u16(presets.headers.at(i), 22), u16(presets.headers.at(i), 20)}, i);
    TSubset subset;
    std::map<TPresetId, TNotes> kept;
    for (const auto& [id, notes] : wanted) {
        const std::vector<TPresetId> choices =
            id.first == kDrumBank ? std::vector<TPresetId>{id, {kDrumBank, 0}}
                                  : std::vector<TPresetId>{id, {0, id.second}, {0, 0}};
        const auto found = std::find_if(choices.begin(), choices.end(),
                                        [&](const TPresetId& c) { return byId.count(c) > 0; });
        if (found != choices.end())
            kept[*found].insert(notes.begin(), notes.end());
        else
            subset.absent.push_back(id);
    }

    // The zones the notes reach, level by level, down to the samples.
    std::map<TPresetId, std::vector<std::size_t>> presetZones;
    // An instrument shared by several presets or zones gathers the notes of them all. Only notes
    // that passed the preset zone go down: if it admits keys 36 to 60, key 70 does not reach the
    // instrument through it.
    std::map<std::uint16_t, TNotes> instrumentNotes;
    for (const auto& [id, notes] : kept) {
        subset.kept.push_back(id);
        // Looking the entry up creates it, so a preset with no notes still gets its header
        // written, even when no zone is kept.
        std::vector<std::size_t>& zones = presetZones[id];
        for (auto& [bag, reached] : presets.zonesReached(byId.at(id), notes)) {
            zones.push_back(bag);
            if (const auto instrument = presets.link(bag))
                instrumentNotes[*instrument].insert(reached.begin(), reached.end());
        }
    }
    std::map<std::uint16_t, std::vector<std::size_t>> instrumentZones;
    std::set<std::uint16_t> samplesKept;
    for (const auto& [instrument, notes] : instrumentNotes) {
        std::vector<std::size_t>& zones = instrumentZones[instrument];
        for (const auto& [bag, reached] : instruments.zonesReached(instrument, notes)) {
            zones.push_back(bag);
            if (const auto sample = instruments.link(bag)) samplesKept.insert(*sample);
        }
    }
    // A stereo half brings its other half.
    for (std::set<std::uint16_t> added = samplesKept; !added.empty();) {
        std::set<std::uint16_t> next;
        for (std::uint16_t sample : added) {
            const std::string_view header = samples.at(sample);
            if (u16(header, 44) & kRomSample) fail("the soundfont's samples are in ROM");
            const std::uint16_t link = u16(header, 42);
            if ((u16(header, 44) & kLinkedTypes) && link < samples.count() - 1 &&
                samplesKept.insert(link).second)
                next.insert(link);
        }
        added = std::move(next);
    }
    // Numbered only after the linked samples have joined, since a later arrival would shift the
    // numbers behind it.
    const std::map<std::uint16_t, std::uint16_t> sampleNumbers = numbered(samplesKept);

    // The kept samples' data, each followed by its run of zeros, and their headers
    // moved to match.
    std::string sampleData;
    std::string sampleHeaders;
    for (std::uint16_t sample : samplesKept) {
        std::string header(samples.at(sample));
        const std::uint32_t start = u32(header, kNameSize);
        const std::uint32_t end = u32(header, kNameSize + 4);
        const auto newStart = static_cast<std::int64_t>(sampleData.size() / 2);
        // Signed 64-bit arithmetic is needed for the loop points below, which may lie before the
        // sample's start and so come out negative when moved.
        const std::int64_t newEnd = newStart + (end - start);
        sampleData.append(smpl.substr(std::size_t{start} * 2, std::size_t{end - start} * 2));
        sampleData.append(kSampleGap * 2, '\0');
        put32(header, kNameSize, static_cast<std::uint32_t>(newStart));
        put32(header, kNameSize + 4, static_cast<std::uint32_t>(newEnd));
        for (std::size_t loop : {kNameSize + 8, kNameSize + 12}) {
            // With start 1000, end 1500 and newStart 200, a loop point at 1100 moves to 300. One
            // at 900 would move to 100, in front of the sample, and is clamped to 200.
            const std::int64_t moved = std::int64_t{u32(header, loop)} + newStart - start;
            put32(header, loop, static_cast<std::uint32_t>(std::clamp(moved, newStart, newEnd)));
        }
        const auto link = sampleNumbers.find(u16(header, 42));
        // The link still holds the source's number here and is translated to the new one. It
        // becomes 0 for an unlinked type or a partner that was not kept.
        put16(header, 42,
              (u16(header, 44) & kLinkedTypes) && link != sampleNumbers.end() ? link->second : 0);
        sampleHeaders += header;
    }
    std::string terminal(kSampleSize, '\0');
    terminal.replace(0, 3, "EOS");
    sampleHeaders += terminal;

    TLevelOut presetsOut;
    std::set<std::uint16_t> instrumentsKept;
    // Takes in every instrument that a kept preset zone names, even one with no zone reached, so
    // each preset link finds its new number.
    for (const auto& [instrument, zones] : instrumentZones) instrumentsKept.insert(instrument);
    const std::map<std::uint16_t, std::uint16_t> instrumentNumbers = numbered(instrumentsKept);
    for (const auto& [id, zones] : presetZones)
        presetsOut.copy(presets, byId.at(id), zones, instrumentNumbers);
    presetsOut.close("EOP", kPresetSize, 24);
    TLevelOut instrumentsOut;
    for (const auto& [instrument, zones] : instrumentZones)
        instrumentsOut.copy(instruments, instrument, zones, sampleNumbers);
    instrumentsOut.close("EOI", kInstrumentSize, 20);

    // INFO is carried over unchanged, whereas the sample data list is rebuilt with "smpl" alone;
    // any other chunk in it is left out.
    const std::string body =
        list("INFO", info) + list("sdta", chunk("smpl", sampleData)) +
        list("pdta", chunk("phdr", presetsOut.headers) + chunk("pbag", presetsOut.bags) +
                         chunk("pmod", presetsOut.mods) + chunk("pgen", presetsOut.gens) +
                         chunk("inst", instrumentsOut.headers) +
                         chunk("ibag", instrumentsOut.bags) + chunk("imod", instrumentsOut.mods) +
                         chunk("igen", instrumentsOut.gens) + chunk("shdr", sampleHeaders));
    subset.file = chunk("RIFF", "sfbk" + body);
    return subset;
}

}  // namespace kiri::sf2
