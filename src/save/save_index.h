// The index of the slots, "savesys.cnt": the captions of slots 1 to 3, one a line
// ended by CR LF, in CP932 and not scrambled. A caption is the time of the save and
// the room it was made in: "2005/03/14 PM03:07:09/ 書斎".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace kiri {

// The caption of a slot never saved.
inline constexpr std::string_view kNoSaveData = "データがありません";

using TSlotLabels = std::array<std::string, 3>;  // UTF-8, slot 1 first

// The caption of a save made at `when` in the room `roomName`, on the 12-hour clock.
std::string slotCaption(const TDateTime& when, std::string_view roomName);

struct TSaveIndex {
    TSlotLabels labels;
    // What was wrong with the file, when a line of it could not be read; that
    // slot's caption is then empty.
    std::optional<std::string> problem;
};

// The captions of the index's bytes (`fileName` names it in the problem): lines
// after the third are ignored, a missing line gives an empty caption.
TSaveIndex decodeSaveIndex(std::string_view bytes, const std::string& fileName);

// Reads the index: a missing file gives three "データがありません", an existing
// one what decodeSaveIndex makes of it. A file that exists but cannot be read
// throws the platform's file-open error.
TSaveIndex readSaveIndex(const std::string& fileName);

// The bytes of the index; throws EPlatformError when a caption has a character
// CP932 cannot hold.
std::string encodeSaveIndex(const TSlotLabels& labels);

}  // namespace kiri
