// Checks on the finished data folder that the build writes from content/: every file
// the game opens is there, at the size and in the format the game reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/image_pack.h"

namespace kiri {
namespace {

// The build passes the folder as a string literal, which the compiler joins with the slash. File
// names can therefore be appended directly.
const std::string kData = KIRIMIYA_DATA_DIR "/";

// A missing file is recorded with EXPECT, because ASSERT can't be used in a function that returns
// a value. The caller then gets an empty vector and has to check the size before indexing.
std::vector<std::uint8_t> readAll(const std::string& name) {
    std::ifstream in(kData + name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is missing";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // at() throws on a truncated file, which fails the test instead of reading past the end. Bytes
    // 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | std::uint32_t(b.at(at + 3)) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b.at(at) | b.at(at + 1) << 8);
}
// MIDI files store their numbers with the highest byte first, unlike RIFF and BMP: 00 00 00 06 is
// 6.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// A cheap measure of whether a picture has content: a blank one gives 1, and a bitmap without
// pixels gives 0.
std::size_t colourCount(const TBitmap& b) {
    std::set<TColor> colours;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) colours.insert(b.canvas().pixel(x, y));
    return colours.size();
}

struct TPictureFile {
    std::string name;
    int width;
    int height;
};

// Names and sizes are generated by number: t2 to t13, c1 to c3 and the ending, 16 packs in all. A
// new room picture needs its range extended here to be covered.
std::vector<TPictureFile> packs() {
    std::vector<TPictureFile> out;
    for (int n = 2; n <= 13; ++n) out.push_back({"t" + std::to_string(n) + ".dat", 640, 480});
    for (int n = 1; n <= 3; ++n) out.push_back({"c" + std::to_string(n) + ".dat", 320, 480});
    out.push_back({"end.dat", 640, 480});
    return out;
}

std::vector<TPictureFile> bitmaps() {
    std::vector<TPictureFile> out = {
        {"logo.bmp", 640, 480}, {"act.bmp", 113, 26}, {"item.bmp", 113, 26}};
    // Makes eight names, look1.bmp and look2.bmp through ask2.bmp.
    for (const char* verb : {"look", "get", "hit", "ask"})
        for (const char* state : {"1", "2"})
            out.push_back({std::string(verb) + state + ".bmp", 113, 32});
    for (int n = 1; n <= 3; ++n) {
        out.push_back({"idle" + std::to_string(n) + ".bmp", 32, 32});
        out.push_back({"M" + std::to_string(n) + ".bmp", 320, 480});
    }
    return out;
}

TEST(DataFolder, PacksHoldOnePictureOfTheirSize) {
    for (const TPictureFile& file : packs()) {
        TImagePackReader reader(kData + file.name);
        TBitmap picture;
        reader.readNext(picture);
        EXPECT_EQ(picture.width(), file.width) << file.name;
        EXPECT_EQ(picture.height(), file.height) << file.name;
        EXPECT_GT(colourCount(picture), 64u) << file.name << " looks empty";
    }
}

TEST(DataFolder, BitmapsAre24BitAtTheirSize) {
    for (const TPictureFile& file : bitmaps()) {
        const auto bytes = readAll(file.name);
        // Stops here if the file is no longer than its headers, because the next line reads inside
        // them.
        ASSERT_GT(bytes.size(), 54u) << file.name;
        // Offset 28 is the bit count: 14 bytes of file header, then 14 into the info header. It is
        // read from the raw bytes because the loaded bitmap compared below shows only size and
        // pixels.
        EXPECT_EQ(le16(bytes, 28), 24) << file.name;  // the logo fade works on 24-bit rows
        TBitmap picture;
        picture.loadFromFile(kData + file.name);
        EXPECT_EQ(picture.width(), file.width) << file.name;
        EXPECT_EQ(picture.height(), file.height) << file.name;
        EXPECT_GT(colourCount(picture), 2u) << file.name << " looks empty";
    }
}

TEST(DataFolder, LitAndUnlitButtonsDiffer) {
    for (const char* verb : {"look", "get", "hit", "ask"}) {
        TBitmap unlit, lit;
        unlit.loadFromFile(kData + verb + "1.bmp");
        lit.loadFromFile(kData + verb + "2.bmp");
        // Catches a button whose two states were written from the same drawing, which would pass
        // the size checks.
        EXPECT_FALSE(samePixels(unlit, lit)) << verb;
    }
}

// The hot spot of every frame lies on the arrow itself, so a turned arrow still
// clicks at its tip.
TEST(DataFolder, ArrowCursorsHaveTheirHotSpotOnTheArrow) {
    for (const char* name : {"left.ani", "up.ani", "right.ani", "down.ani"}) {
        const auto b = readAll(name);
        ASSERT_GT(b.size(), 12u) << name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "ACON") << name;
        int frames = 0;
        // Walks the RIFF chunks. At the top of the loop pos is on a chunk header of four id bytes
        // and a four-byte length, and the condition makes sure that header is complete.
        for (std::size_t pos = 12; pos + 8 <= b.size();) {
            const std::string id(b.begin() + pos, b.begin() + pos + 4);
            const std::uint32_t size = le32(b, pos + 4);
            // A list is entered, not skipped: 12 bytes cover its id, length and type, and the same
            // loop then meets its members. After the last member pos is at the next outer chunk,
            // so no nesting has to be tracked.
            if (id == "LIST") {
                pos += 12;  // into the frame list
                continue;
            }
            if (id == "icon") {
                ++frames;
                // The chunk body is a complete cursor file: a 6-byte directory header, then an
                // entry with width at 6, height at 7, hot spot at 10 and 12, and the image's
                // offset at 18.
                const std::size_t cur = pos + 8;
                const int w = b[cur + 6], h = b[cur + 7];
                const int hotX = le16(b, cur + 10), hotY = le16(b, cur + 12);
                // The pixel arithmetic below relies on these sizes. A cursor file also writes 256
                // as 0, which this rejects.
                ASSERT_EQ(w, 32);
                ASSERT_EQ(h, 32);
                // The image offset counts from the start of the cursor, and its 40-byte info
                // header is stepped over to reach the 32-bit pixels.
                const std::size_t pixels = cur + le32(b, cur + 18) + 40;
                // Rows are stored bottom-up, so the hot spot's row is counted from the end. A hot
                // spot at (5, 2) is in stored row 31-2 = 29, and its alpha is at (29*32+5)*4+3 =
                // 3735.
                const std::uint8_t alpha =
                    b[pixels + (std::size_t(h - 1 - hotY) * w + hotX) * 4 + 3];
                EXPECT_GT(alpha, 128) << name << " hot spot " << hotX << "," << hotY;
            }
            // RIFF chunks start at even offsets: a body of 5 bytes moves pos by 8+5+1 = 14.
            // Without the extra byte, the walk would read later ids one byte off.
            pos += 8 + size + (size & 1);
        }
        // Also fails when the walk finds no frame at all, in which case the hot spot checks never
        // ran.
        EXPECT_GE(frames, 2) << name;
    }
}

// Length in seconds of a standard MIDI file, its last note's end, and its programs.
struct TMidiFacts {
    double seconds = 0;
    double lastNoteEnd = 0;
    // Starts far too high so that the minimum works, and so that a file without notes fails the
    // test for an early start.
    double firstNote = 1e9;
    std::set<int> programs;
};

// Works in two passes. The first collects timed events from all tracks in ticks, and the second
// merges them and turns ticks into seconds, because a tempo change in one track governs the notes
// of the others.
TMidiFacts midiFacts(const std::vector<std::uint8_t>& d) {
    TMidiFacts facts;
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "MThd");
    const int tracks = d.at(10) << 8 | d.at(11);
    // Used as ticks per quarter note, the unit the tempo events refer to.
    const int division = d.at(12) << 8 | d.at(13);
    struct TEvent {
        std::uint64_t tick;
        int kind;  // 0 tempo, 1 note on, 2 note off, 3 end of track
        std::uint32_t value;
    };
    std::vector<TEvent> events;
    // Skips the header by its stated length, normally 8+6 = 14, to land on the first track.
    std::size_t pos = 8 + be32(d, 4);
    for (int t = 0; t < tracks; ++t) {
        EXPECT_EQ(std::string(d.begin() + pos, d.begin() + pos + 4), "MTrk");
        const std::size_t end = pos + 8 + be32(d, pos + 4);
        std::size_t i = pos + 8;
        std::uint64_t tick = 0;
        // Running status and the tick count start afresh in each track.
        std::uint8_t status = 0;
        // Reads a variable-length number, seven bits to a byte, where a set top bit means that
        // more follows: 81 48 gives (1 << 7) | 0x48 = 200. It advances i, so the order of calls
        // matters.
        const auto varLen = [&] {
            std::uint32_t v = 0;
            std::uint8_t byte;
            do {
                byte = d.at(i++);
                v = v << 7 | (byte & 0x7F);
            } while (byte & 0x80);
            return v;
        };
        while (i < end) {
            tick += varLen();
            if (d.at(i) == 0xFF) {
                const std::uint8_t type = d.at(i + 1);
                i += 2;
                const std::uint32_t len = varLen();
                // A tempo event holds microseconds per quarter note in three bytes: 07 A1 20 is
                // 500000.
                if (type == 0x51)
                    events.push_back(
                        {tick, 0, std::uint32_t(d[i] << 16 | d[i + 1] << 8 | d[i + 2])});
                if (type == 0x2F) events.push_back({tick, 3, 0});
                // Skips the body by its length, whatever the type, so unlisted meta events such as
                // track names do no harm.
                i += len;
                continue;
            }
            if (d.at(i) == 0xF0 || d.at(i) == 0xF7) {
                ++i;
                i += varLen();
                continue;
            }
            // A byte without the top bit is already data, and the previous status still applies.
            // Consuming it as a status would shift the rest of the track.
            if (d.at(i) & 0x80) status = d.at(i++);
            const int high = status & 0xF0;
            // Program change and channel pressure carry one data byte; the other channel messages
            // handled below carry two.
            if (high == 0xC0 || high == 0xD0) {
                if (high == 0xC0) facts.programs.insert(d.at(i));
                i += 1;
                continue;
            }
            const std::uint8_t velocity = d.at(i + 1);
            // A note-on with velocity 0 means note-off. Counting it as a start would leave such
            // files without a last note end.
            if (high == 0x90 && velocity > 0) events.push_back({tick, 1, 0});
            if (high == 0x80 || (high == 0x90 && velocity == 0)) events.push_back({tick, 2, 0});
            i += 2;
        }
        pos = end;
    }
    // Tracks were appended one after another, so ticks jump back at each track start until sorted.
    // Stability keeps file order among equal ticks, so the later of two tempo events there wins.
    std::stable_sort(events.begin(), events.end(),
                     [](const TEvent& a, const TEvent& b) { return a.tick < b.tick; });
    double seconds = 0;
    std::uint64_t lastTick = 0;
    // 120 beats a minute, the MIDI default, applies until the first tempo event.
    std::uint32_t microsPerBeat = 500000;
    for (const TEvent& e : events) {
        // The stretch up to this event ran at the old tempo, so time is added before the tempo
        // changes. With 480 ticks a beat at 500000, 960 ticks add 960*500000/1e6/480 = 1 second.
        seconds += double(e.tick - lastTick) * microsPerBeat / 1e6 / division;
        lastTick = e.tick;
        if (e.kind == 0) microsPerBeat = e.value;
        if (e.kind == 1) facts.firstNote = std::min(facts.firstNote, seconds);
        if (e.kind == 2) facts.lastNoteEnd = std::max(facts.lastNoteEnd, seconds);
        // The longest track decides the length of the piece.
        if (e.kind == 3) facts.seconds = std::max(facts.seconds, seconds);
    }
    return facts;
}

TEST(DataFolder, MusicRunsAMinuteOnGeneralMidiInstruments) {
    for (const char* name : {"bgm1.mid", "bgm2.mid", "bgm3.mid"}) {
        const TMidiFacts facts = midiFacts(readAll(name));
        EXPECT_GE(facts.lastNoteEnd, 60.0) << name;
        EXPECT_GE(facts.programs.size(), 3u) << name;
        // No silence at either end: the play music loops by starting over, and the
        // title music does too.
        EXPECT_LT(facts.firstNote, 0.05) << name;
        // The end-of-track mark may lie at most a quarter second behind the last note, or the loop
        // would have an audible gap.
        EXPECT_LT(facts.seconds - facts.lastNoteEnd, 0.25) << name;
    }
}

TEST(DataFolder, SoundsAre16BitPcmWithSomethingInThem) {
    for (const char* name : {"logo.wav", "sound00.wav", "sound1.wav", "sound2.wav", "sound3.wav",
                             "sound4.wav", "sound10.wav", "sound11.wav"}) {
        const auto b = readAll(name);
        ASSERT_GT(b.size(), 44u) << name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << name;
        bool sawFormat = false;
        for (std::size_t pos = 12; pos + 8 <= b.size();) {
            const std::string id(b.begin() + pos, b.begin() + pos + 4);
            const std::uint32_t size = le32(b, pos + 4);
            if (id == "fmt ") {
                sawFormat = true;
                // The format body starts at pos + 8 with the coding tag, and the sample width is
                // 14 bytes further on, at pos + 22.
                EXPECT_EQ(le16(b, pos + 8), 1) << name;    // PCM
                EXPECT_EQ(le16(b, pos + 22), 16) << name;  // bits per sample
            }
            if (id == "data") {
                // The samples can be interpreted only once the format is known, so the format
                // chunk has to come first.
                EXPECT_TRUE(sawFormat) << name;
                // Finds the peak of the signed samples. They are widened to int before abs, so
                // -32768 becomes 32768. The loop is bounded by the chunk and by the file, in case
                // the stated length is too large.
                int loudest = 0;
                for (std::size_t s = pos + 8; s + 1 < pos + 8 + size && s + 1 < b.size(); s += 2)
                    loudest = std::max(loudest, std::abs(int(std::int16_t(le16(b, s)))));
                // Roughly a tenth of full scale, 3000 of 32768.
                EXPECT_GT(loudest, 3000) << name << " is all but silent";
            }
            pos += 8 + size + (size & 1);
        }
        EXPECT_TRUE(sawFormat) << name;
    }
}

}  // namespace
}  // namespace kiri
