// Arbitrary bytes as a slot file, which a player can edit. A file the reader
// refuses must be refused with the damaged-file error and nothing else; one it
// takes must end its last line, hold a page of the story other than the ending's,
// and come back unchanged through our writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/scenario_types.h"
#include "platform/errors.h"
#include "save/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kiri::TSavedValues values;
    try {
        values = kiri::decodeSaveFile(bytes, "save1.cnt");
    } catch (const kiri::EPlatformError& e) {
        if (!std::string_view(e.what()).starts_with("セーブファイル save1.cnt が壊れています: "))
            std::abort();
        return 0;
    }
    if (bytes.back() != '\n' && bytes.back() != '\r') std::abort();
    const std::int32_t page = values.back();
    if (page < 0 || page >= kiri::kPageCount || page == kiri::kEndingPage) std::abort();
    if (kiri::decodeSaveFile(kiri::encodeSaveFile(values), "save1.cnt") != values) std::abort();
    return 0;
}
