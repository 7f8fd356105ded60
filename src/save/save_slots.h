// TSaveSlots: the three slots on disk and their captions. A save writes the slot
// file and the index as one unit (safe_write.h): both change or neither does, so
// the index never names a save that is not there, nor the old save a new one.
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
    // `saveDir` ends with a separator; nothing is read or made yet. `olderDir`,
    // when not empty, is a folder of earlier saves that can no longer be written
    // (save_folder.h): a slot that `saveDir` does not hold is read from there.
    explicit TSaveSlots(std::string saveDir, std::string olderDir = {});

    const std::string& saveDir() const { return saveDir_; }
    // saveDir + "saveN.cnt" for slot 1 to 3: where a save goes.
    std::string slotFile(int slot) const;
    std::string indexFile() const { return saveDir_ + "savesys.cnt"; }
    // The file a load of the slot reads: the slot file, or the older one.
    std::string fileToLoad(int slot) const;
    bool exists(int slot) const;

    // The captions as shown, slot 1 first.
    const TSlotLabels& labels() const { return labels_; }
    // Reads the captions from the index; says what was wrong with it, if anything.
    std::optional<std::string> readLabels();

    // Saves `values` in the slot under `caption`: makes the folder when it is
    // missing, then replaces the slot file and the index together. The captions
    // change only when both are written; a failure throws EPlatformError saying
    // that the save failed, and why.
    void save(int slot, const TSavedValues& values, const std::string& caption);
    // The values of the slot's file; throws when it cannot be read or is damaged.
    TSavedValues load(int slot) const;

    // The quick slot: one more slot file of the same format beside the three, with
    // no caption in the index. A quick save replaces it as safely as a slot's save
    // (the old one stays as its .bak); a failure throws as save() does.
    // saveDir + "saveq.cnt".
    std::string quickFile() const;
    std::string quickFileToLoad() const;
    bool quickExists() const;
    void saveQuick(const TSavedValues& values) const;

private:
    // The slot's file in the older folder, when that holds one and saveDir not.
    std::optional<std::string> olderSlotFile(int slot) const;
    std::optional<std::string> olderFile(const std::string& name) const;

    std::string saveDir_;
    std::string olderDir_;
    TSlotLabels labels_;
};

}  // namespace kiri
