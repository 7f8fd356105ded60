// write_cp932_table OUTPUT.cpp
//
// Writes the CP932 tables of the browser build (src/platform/cp932_table.h) by
// asking this machine's iconv about every code: each single byte, each pair of a
// byte that is no character of its own and any trail byte, and each Unicode
// character. What iconv converts is what the page converts, one table for each
// direction, and the characters iconv drops are dropped too.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/tool_files.h"

namespace {

// Either a code with its counterpart in the other encoding, or the first and last character of a
// range, both included.
struct TPair {
    unsigned from;
    unsigned to;
};

// Owns one conversion descriptor and closes it at the end. Copying is forbidden because two owners
// would close the same descriptor.
class TIconv {
public:
    // iconv_open takes the target encoding first. It reports failure with the value -1 instead of
    // a null pointer, so ok() must be asked before convert.
    TIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~TIconv() {
        if (ok()) iconv_close(cd_);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<std::string> convert(const std::string& in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh start every time
        std::string out(16, '\0');
        // iconv's interface wants a non-const pointer, though it only advances the pointer and
        // leaves the text alone.
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // Only -1 is an error; a positive result counts characters converted irreversibly and is
        // accepted. Success with empty output is possible too, and main takes it to mean that the
        // character is dropped.
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0)
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

// Expects a code point below 0x110000 that is no surrogate. For example, 0x3042 becomes E3 81 82.
std::string utf8Of(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// The one BMP character that UTF-8 text holds, or nothing.
std::optional<unsigned> onlyCharacter(const std::string& utf8) {
    // Length and lead byte must agree, so two ASCII characters, which also make two bytes, are not
    // mistaken for one. Four-byte sequences yield nothing, which keeps the result within 16 bits.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (utf8.size() == 1 && b(0) < 0x80) return b(0);
    if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0) return (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    if (utf8.size() == 3 && (b(0) & 0xF0) == 0xE0)
        return (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    return std::nullopt;
}

// Pads to four digits but lets longer values grow, as characters above 0xFFFF need: 0x41 gives
// 0x0041.
std::string hex(unsigned v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", v);
    return buffer;
}

// Appends an array of six pairs to a row and a constant with its length, named after the array
// with "Count" added.
void writePairs(std::string& out, const char* name, const std::vector<TPair>& pairs) {
    out += "const TCp932Pair " + std::string(name) + "[] = {\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        out += (i % 6 == 0 ? "    " : " ");
        out += "{" + hex(pairs[i].from) + ", " + hex(pairs[i].to) + "},";
        if (i % 6 == 5 || i + 1 == pairs.size()) out += "\n";
    }
    out += "};\nconst std::size_t " + std::string(name) +
           "Count = " + std::to_string(pairs.size()) + ";\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_cp932_table OUTPUT.cpp\n");
        return 2;
    }
    TIconv decode("UTF-8", "CP932");
    TIconv encode("CP932", "UTF-8");
    if (!decode.ok() || !encode.ok()) {
        std::fprintf(stderr, "write_cp932_table: this machine's iconv does not know CP932\n");
        return 1;
    }

    // 0xFFFF marks a byte that is no character by itself. The next loop tries exactly those bytes
    // as lead bytes.
    std::vector<unsigned> single(256, 0xFFFF);
    for (unsigned b = 0; b < 256; ++b) {
        if (const auto out = decode.convert(std::string(1, static_cast<char>(b))))
            if (const auto cp = onlyCharacter(*out)) single[b] = *cp;
    }
    std::vector<TPair> doubles;
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (single[lead] != 0xFFFF) continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            // The pair 82 A0 is stored as code 0x82A0 with character 0x3042. Both loops count
            // upwards, so the table comes out sorted by code.
            if (const auto out = decode.convert(code))
                if (const auto cp = onlyCharacter(*out))
                    doubles.push_back({lead << 8 | trail, *cp});
        }
    }
    std::vector<TPair> fromUnicode;
    std::vector<TPair> dropped;  // ranges, first and last
    for (unsigned cp = 0; cp < 0x110000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;  // surrogates are no characters
        const auto out = encode.convert(utf8Of(cp));
        if (!out || out->size() > 2) continue;
        if (out->empty()) {
            // Neighbouring characters are joined into one range: 0x10, 0x11 and 0x12 become {0x10,
            // 0x12}, and a gap starts a new one. This comes before the test for characters above
            // 0xFFFF, so dropped ranges may lie up there.
            if (!dropped.empty() && dropped.back().to + 1 == cp) {
                dropped.back().to = cp;
            } else {
                dropped.push_back({cp, cp});
            }
            continue;
        }
        if (cp > 0xFFFF) {
            std::fprintf(stderr, "write_cp932_table: iconv has a code for U+%X\n", cp);
            return 1;
        }
        const auto byte = [&](std::size_t i) {
            return unsigned{static_cast<unsigned char>((*out)[i])};
        };
        // A one-byte code is stored as it is, below 0x100, and a two-byte code with its first byte
        // high. The table is sorted by character.
        fromUnicode.push_back({cp, out->size() == 1 ? byte(0) : byte(0) << 8 | byte(1)});
    }
    // Stops before anything is written if iconv knows too few codes. The output file is touched
    // only at the very end, so an earlier failure leaves an existing one as it was.
    if (doubles.size() < 7000 || fromUnicode.size() < 7000) {
        std::fprintf(stderr, "write_cp932_table: iconv's CP932 looks incomplete (%zu, %zu codes)\n",
                     doubles.size(), fromUnicode.size());
        return 1;
    }

    std::string out =
        "// Written by tools/web/write_cp932_table from this machine's iconv (\"CP932\").\n"
        "#include \"platform/cp932_table.h\"\n\nnamespace kiri {\n\n"
        "const std::uint16_t kCp932SingleByte[256] = {\n";
    // Writes all 256 entries, eight to a row, with 0xFFFF kept where the byte stands for nothing
    // alone, so the byte itself is the index.
    for (unsigned b = 0; b < 256; ++b)
        out += (b % 8 == 0 ? "    " : " ") + hex(single[b]) + "," + (b % 8 == 7 ? "\n" : "");
    out += "};\n\n";
    writePairs(out, "kCp932DoubleByte", doubles);
    writePairs(out, "kCp932FromUnicode", fromUnicode);
    out += "const TCp932Range kCp932Dropped[] = {\n";
    for (const TPair& range : dropped)
        out += "    {" + hex(range.from) + ", " + hex(range.to) + "},\n";
    out += "};\nconst std::size_t kCp932DroppedCount = " + std::to_string(dropped.size()) + ";\n\n";
    out += "}  // namespace kiri\n";
    if (!kiri::tools::writeFile(argv[1], out)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
