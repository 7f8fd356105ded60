/*
 * Turns the three slot captions into the index file's CP932 lines and back. readSaveIndex deals
 * with the file and hands its bytes to decodeSaveIndex, which works in memory alone.
 * encodeSaveIndex only builds bytes; writing them is left to its caller.
 */
#include "save/save_index.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/date_format.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"

namespace kiri {

std::string slotCaption(const TDateTime& when, std::string_view roomName) {
    return formatDateTime("yyyy/mm/dd AM/PMhh:nn:ss", when) + "/ " + std::string(roomName);
}

TSaveIndex decodeSaveIndex(std::string_view bytes, const std::string& fileName) {
    TSaveIndex index;
    std::size_t start = 0;
    for (std::size_t slot = 0; slot < index.labels.size() && start < bytes.size(); ++slot) {
        // The second byte of a CP932 character is 0x40 or higher, so a byte search for CR or LF
        // cannot cut a character in two.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        try {
            index.labels[slot] = cp932ToUtf8(bytes.substr(start, end - start));
        } catch (const EPlatformError&) {
            // The first unreadable line is the one reported; decoding goes on, so one bad caption
            // does not cost the others.
            if (!index.problem)
                index.problem = "ファイル " + fileName + " の " + std::to_string(slot + 1) +
                                " 行目は Shift-JIS の文字として読めません";
        }
        // CR LF counts as one line end, while a lone CR or LF ends a line too. With A, CR, LF, B,
        // end moves from 1 to 2 and the next line starts at 3.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return index;
}

TSaveIndex readSaveIndex(const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) {
        TSaveIndex index;
        index.labels.fill(std::string(kNoSaveData));
        return index;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw fileOpenError(fileName);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return decodeSaveIndex(bytes, fileName);
}

std::string encodeSaveIndex(const TSlotLabels& labels) {
    std::string out;
    for (const std::string& label : labels) out += utf8ToCp932(label) + "\r\n";
    return out;
}

}  // namespace kiri
