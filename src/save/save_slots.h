// TSaveSlots: the three slots on disk and their captions. A save writes the slot
// file first and the index last, each safely (safe_write.h), so that whatever
// happens the index never names a save that is not there.
#pragma once

#include <optional>
#include <string>

#include "engine/game_state.h"
#include "save/save_file.h"
#include "save/save_index.h"

namespace kiri {

inline constexpr int kSlotCount = 3;

class TSaveSlots {
public:
    // `saveDir` ends with a separator; nothing is read or made yet.
    explicit TSaveSlots(std::string saveDir);

    const std::string& saveDir() const { return saveDir_; }
    // saveDir + "saveN.cnt" for slot 1 to 3.
    std::string slotFile(int slot) const;
    std::string indexFile() const { return saveDir_ + "savesys.cnt"; }
    bool exists(int slot) const;

    // The captions as shown, slot 1 first.
    const TSlotLabels& labels() const { return labels_; }
    // Reads the captions from the index; says what was wrong with it, if anything.
    std::optional<std::string> readLabels();

    // Saves `values` in the slot under `caption`: makes the folder when it is
    // missing, replaces the slot file, then the index. The captions change only
    // when both are written; a failure throws the platform's error.
    void save(int slot, const TSavedValues& values, const std::string& caption);
    // The values of a slot file; throws when it cannot be read or is damaged.
    TSavedValues load(int slot) const;

private:
    std::string saveDir_;
    TSlotLabels labels_;
};

}  // namespace kiri
