#include "save/save_file.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/scenario_types.h"
#include "platform/errors.h"

namespace kiri {

namespace {

constexpr bool keepsLinesIntact(std::uint8_t key) {
    for (const char c : std::string_view("0123456789-")) {
        const auto shifted = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) - key);
        if (shifted == '\r' || shifted == '\n') return false;
    }
    return true;
}
static_assert(keepsLinesIntact(scrambleKey));

struct TLines {
    std::vector<std::string_view> lines;
    // Bytes after the last line end: a file cut short in its last line.
    bool unfinished = false;
};

// The lines of a file, each ended by CR LF, LF or CR.
TLines splitLines(std::string_view bytes) {
    TLines out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        out.lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    out.unfinished = start < bytes.size();
    return out;
}

EPlatformError damaged(const std::string& fileName, const std::string& what) {
    return EPlatformError("セーブファイル " + fileName + " が壊れています: " + what);
}

// A decimal number as a save writes it: an optional "-" and digits.
bool parseNumber(std::string_view text, std::int32_t& value) {
    if (text.empty() || text == "-") return false;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string shiftText(std::uint8_t key, std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(static_cast<std::uint8_t>(c) - key);
    return out;
}

TSavedValues savedValues(const TGameState& state) {
    TSavedValues values{};
    std::size_t at = 0;
    for (int k = 1; k <= kSavedFlagCount; ++k) values[at++] = state.flag(k);
    for (int i = 1; i <= kSavedItemCount; ++i) values[at++] = state.item(i);
    values[at] = state.currentPage();
    return values;
}

void storeSavedValues(const TSavedValues& values, TGameState& state) {
    std::size_t at = 0;
    for (int k = 1; k <= kSavedFlagCount; ++k) state.flag(k) = values[at++];
    for (int i = 1; i <= kSavedItemCount; ++i) state.item(i) = values[at++];
    state.currentPage() = values[at];
}

std::string encodeSaveFile(const TSavedValues& values) {
    std::string out;
    for (const std::int32_t value : values) {
        out += shiftText(scrambleKey, std::to_string(value));
        out += "\r\n";
    }
    return out;
}

TSavedValues decodeSaveFile(std::string_view bytes, const std::string& fileName) {
    const TLines split = splitLines(bytes);
    const std::vector<std::string_view>& lines = split.lines;
    // A save ends every line, the last one too: without its line end the last
    // number may have lost digits ("107" cut to "10").
    if (split.unfinished)
        throw damaged(fileName, std::to_string(lines.size() + 1) + " 行目が改行で終わっていません");
    if (lines.size() != kSavedLineCount)
        throw damaged(fileName, std::to_string(lines.size()) + " 行あります（" +
                                    std::to_string(kSavedLineCount) + " 行のはずです）");
    // Every line is checked before anything is handed back, so a damaged file
    // leaves the game as it was.
    TSavedValues values{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string plain = shiftText(static_cast<std::uint8_t>(256 - scrambleKey), lines[i]);
        if (!parseNumber(plain, values[i]))
            throw damaged(fileName, std::to_string(i + 1) + " 行目が数値ではありません");
    }
    const std::int32_t page = values[kSavedLineCount - 1];
    if (page < 0 || page >= kPageCount)
        throw damaged(fileName, "ページ " + std::to_string(page) + " はありません");
    // The ending closes the slot dialog as it starts, so no save holds its page; a
    // file that does would start the ending over the title.
    if (page == kEndingPage)
        throw damaged(fileName, "ページ " + std::to_string(page) + " はエンディングです");
    return values;
}

TSavedValues readSlotFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw fileOpenError(fileName);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw streamReadError();
    return decodeSaveFile(bytes, fileName);
}

}  // namespace kiri
