/*
 * Judges one page row: checkPageRecord holds its numbers against tables of allowed ranges, and
 * encodeStoryText converts its text to CP932 and checks that it suits the strip. The text passes
 * through stages that build on each other: decoding the UTF-8, refusing line breaks, converting,
 * walking the converted bytes in steps of two, and measuring the length. checkPageRecord gathers
 * all it finds, while encodeStoryText returns at the first problem. Neither keeps anything between
 * calls.
 */
#include "scenario/scenario_lint.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "platform/errors.h"
#include "platform/text_encoding.h"

namespace kiri {

namespace {

// Both ends belong to the range, so a single number is written twice, as in {99, 99}.
struct TRange {
    int first;
    int last;
};

// The numbers each field may hold. Nonzero values name a file of the data folder
// ("pic" N ".dat" and so on) or, for rooms, an id of the room table; 0 always
// means "nothing" and 99 has its own meaning for music (stop) and scene (return
// to the page the room rules saved).
constexpr TRange kSpeakers[] = {{0, 5}};
constexpr TRange kRooms[] = {{0, 12}, {21, 22}, {24, 25}, {30, 33}, {37, 40}};
constexpr TRange kPortraits[] = {{0, 17}, {19, 21}, {23, 25}};
constexpr TRange kMusic[] = {{0, 3}, {99, 99}};
constexpr TRange kSounds[] = {{0, 4}, {10, 11}};
constexpr TRange kScenes[] = {{0, 15}, {19, 25}, {30, 33}, {37, 40}, {99, 99}};

// A voice is recorded by one actor, so its number must belong to the speaker.
struct TVoiceBand {
    int speaker;
    TRange voices;
};
// Speakers 2 and 5 share a band, and so do 3 and 4. Speaker 0 has none, so a page without a
// speaker cannot have a voice.
constexpr TVoiceBand kVoiceBands[] = {
    {1, {101, 117}}, {2, {201, 224}}, {3, {301, 321}}, {4, {301, 321}}, {5, {201, 224}},
};

bool inRanges(int value, std::span<const TRange> ranges) {
    for (const TRange& r : ranges) {
        if (value >= r.first && value <= r.last) return true;
    }
    return false;
}

// Writes the ranges for a message: those of kMusic become "0-3, 99".
std::string describeRanges(std::span<const TRange> ranges) {
    std::string out;
    for (const TRange& r : ranges) {
        if (!out.empty()) out += ", ";
        out += std::to_string(r.first);
        if (r.last != r.first) out += "-" + std::to_string(r.last);
    }
    return out;
}

void checkRange(std::vector<std::string>& problems, const char* field, int value,
                std::span<const TRange> ranges) {
    if (!inRanges(value, ranges)) {
        problems.push_back(std::string(field) + " " + std::to_string(value) +
                           " is not allowed (allowed: " + describeRanges(ranges) + ")");
    }
}

std::optional<TRange> voicesOf(int speaker) {
    for (const TVoiceBand& band : kVoiceBands) {
        if (band.speaker == speaker) return band.voices;
    }
    return std::nullopt;
}

// One code point of the UTF-8 source text, with the bytes that spell it.
struct TCodePoint {
    // The bytes are a view into the decoded text, which must outlive the code point.
    char32_t value;
    std::string_view bytes;
};

// Decodes strictly, and one malformed sequence makes the whole result empty. For E3 81 82 the lead
// byte gives 3 and a size of three; the trail bytes then make it 0xC1 and 0x3042.
std::optional<std::vector<TCodePoint>> decodeUtf8(std::string_view text) {
    std::vector<TCodePoint> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t size = 0;
        char32_t value = 0;
        // The smallest value that needs this many bytes. It refuses overlong spellings: C0 80
        // decodes to 0, which is below 0x80.
        char32_t minimum = 0;
        if (lead < 0x80) {
            size = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            size = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            size = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            size = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            // A trail byte in the place of a lead byte, or a byte from F8 up, which starts no
            // sequence.
            return std::nullopt;
        }
        // The text ends in the middle of a character. This must be known before the trail bytes
        // are read.
        if (i + size > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < size; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + k]);
            if ((trail & 0xC0) != 0x80) return std::nullopt;
            value = value << 6 | (trail & 0x3F);
        }
        // Besides overlong forms, this refuses values above the end of Unicode and the surrogates,
        // which are not characters.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back({value, text.substr(i, size)});
        i += size;
    }
    return out;
}

// Names a character as "'A' (U+0041)". Control characters get only the code, since printing them
// would upset the message.
std::string nameOf(const TCodePoint& c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.value));
    if (c.value < 0x20 || c.value == 0x7F) return code;
    return "'" + std::string(c.bytes) + "' (" + code + ")";
}

// Besides LF and CR, these are the next-line control and Unicode's line and paragraph separators.
bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isHalfWidthLetter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// CP932 lead bytes: a character starting with one of them takes two bytes.
bool isLeadByte(unsigned char b) {
    // The gap from A0 to DF is on purpose: CP932 keeps its half-width katakana there, which take
    // one byte each.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Turns the converter's EPlatformError into an empty result, so that encodeStoryText can try
// single characters without handling exceptions.
std::optional<std::string> toCp932(std::string_view utf8) {
    try {
        return utf8ToCp932(utf8);
    } catch (const EPlatformError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::string> checkPageRecord(const TPageRecord& page) {
    std::vector<std::string> problems;
    if (page.pageNo < 0 || page.pageNo >= kPageCount) {
        problems.push_back("page " + std::to_string(page.pageNo) + " is outside 0-" +
                           std::to_string(kPageCount - 1));
    }
    checkRange(problems, "speaker", page.speaker, kSpeakers);
    // Only the range can be checked here; whether a source defines that page is found out in
    // compileScenario, which knows them all.
    if (page.nextPage < 0 || page.nextPage >= kPageCount) {
        problems.push_back("nextPage " + std::to_string(page.nextPage) + " is outside 0-" +
                           std::to_string(kPageCount - 1));
    }
    checkRange(problems, "room", page.room, kRooms);
    checkRange(problems, "portrait", page.portrait, kPortraits);
    checkRange(problems, "music", page.music, kMusic);
    checkRange(problems, "sound", page.sound, kSounds);
    if (page.voice != 0) {
        // Voice 205 belongs to speakers 2 and 5; with speaker 1 it is reported along with the
        // allowed 101-117, and with speaker 0 as lacking a speaker.
        const std::optional<TRange> voices = voicesOf(page.speaker);
        if (!voices) {
            problems.push_back("voice " + std::to_string(page.voice) +
                               " needs a speaker (1-5), not speaker " +
                               std::to_string(page.speaker));
        } else if (const TRange own[] = {*voices}; !inRanges(page.voice, own)) {
            problems.push_back("voice " + std::to_string(page.voice) + " is not one of speaker " +
                               std::to_string(page.speaker) + "'s voices (" + describeRanges(own) +
                               ")");
        }
    }
    checkRange(problems, "scene", page.scene, kScenes);
    // Page 0 is the state before a game begins; nothing may happen on it.
    if (page.pageNo == 0 && (page.speaker || page.nextPage || page.room || page.portrait ||
                             page.music || page.sound || page.voice || page.scene)) {
        problems.push_back(
            "page 0 is the empty page before a game begins: all its fields must be 0");
    }
    return problems;
}

// Returns either the converted text or a problem. An empty text is valid and leaves both empty, so
// callers must test the problem, not the text.
TStoryText encodeStoryText(std::string_view utf8) {
    const std::optional<std::vector<TCodePoint>> chars = decodeUtf8(utf8);
    if (!chars) return {{}, "text is not valid UTF-8"};

    for (std::size_t i = 0; i < chars->size(); ++i) {
        const TCodePoint& c = (*chars)[i];
        // A backslash followed by n or r, typed as two characters, is taken for an attempt at a
        // line break and gets the same message as a real one.
        const bool writtenBreak = c.value == U'\\' && i + 1 < chars->size() &&
                                  ((*chars)[i + 1].value == U'n' || (*chars)[i + 1].value == U'r');
        if (isLineBreak(c.value) || writtenBreak) {
            return {{},
                    "line break in the text: the strip starts a new line by itself every " +
                        std::to_string(kLineBytes) + " bytes"};
        }
    }

    std::optional<std::string> cp932 = toCp932(utf8);
    if (!cp932) {
        // The failed conversion does not say which character was at fault, so each is converted
        // alone until one fails.
        for (const TCodePoint& c : *chars) {
            if (!toCp932(c.bytes)) return {{}, nameOf(c) + " has no CP932 code"};
        }
        // Reached when each character converts alone but the whole text does not.
        return {{}, "text cannot be converted to CP932"};
    }

    // Walk the CP932 characters alongside the source characters, which they match
    // one for one, so that a problem can name the character as it was written.
    const std::string& bytes = *cp932;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < chars->size() && pos < bytes.size(); ++i) {
        // pos counts bytes and i counts source characters. Each branch that continues must move
        // both by the same characters, or the messages name the wrong one.
        const auto b = static_cast<unsigned char>(bytes[pos]);
        if (isLeadByte(b)) {
            pos += 2;
            continue;
        }
        const TCodePoint& c = (*chars)[i];
        const bool last = pos + 1 == bytes.size();
        // One space at the very end is allowed. Of two spaces there, the first is not the last
        // byte and is refused.
        if (b == ' ' && last) break;
        if (b == ' ') {
            return {{}, "a half-width space may only end the text"};
        }
        if (isHalfWidthLetter(b)) {
            // "AB" fills one two-byte step. In "ABC" the C finds no partner and is refused, and so
            // is a letter followed by a full-width character.
            if (pos + 1 < bytes.size() &&
                isHalfWidthLetter(static_cast<unsigned char>(bytes[pos + 1]))) {
                pos += 2;
                // The pair is two source characters: one is counted here, the other by the loop.
                ++i;
                continue;
            }
            return {{},
                    "half-width " + nameOf(c) +
                        " stands alone: half-width letters go in pairs, one two-byte step each"};
        }
        // What is left are the other one-byte characters, such as digits, punctuation and
        // half-width katakana. They are refused even in pairs.
        return {{},
                "half-width " + nameOf(c) +
                    " would break the strip's two-byte steps: write it full-width"};
    }

    // The limit counts CP932 bytes, not characters: a full-width character takes two, and a space
    // at the end counts as well.
    if (bytes.size() > static_cast<std::size_t>(kMaxTextBytes)) {
        return {{},
                "text is " + std::to_string(bytes.size()) + " bytes in CP932; the strip holds " +
                    std::to_string(kMaxTextBytes) + " (two lines of " + std::to_string(kLineBytes) +
                    ")"};
    }
    return {std::move(*cp932), {}};
}

}  // namespace kiri
