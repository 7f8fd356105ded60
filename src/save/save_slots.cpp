#include "save/save_slots.h"

#include <filesystem>
#include <stdexcept>

#include "save/safe_write.h"
#include "save/save_folder.h"

namespace kiri {

TSaveSlots::TSaveSlots(std::string saveDir) : saveDir_(std::move(saveDir)) {
    labels_.fill(std::string(kNoSaveData));
}

std::string TSaveSlots::slotFile(int slot) const {
    if (slot < 1 || slot > kSlotCount) throw std::out_of_range("slot " + std::to_string(slot));
    return saveDir_ + "save" + std::to_string(slot) + ".cnt";
}

bool TSaveSlots::exists(int slot) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(slotFile(slot), ec);
}

std::optional<std::string> TSaveSlots::readLabels() {
    TSaveIndex index = readSaveIndex(indexFile());
    labels_ = std::move(index.labels);
    return index.problem;
}

void TSaveSlots::save(int slot, const TSavedValues& values, const std::string& caption) {
    const std::string fileName = slotFile(slot);
    TSlotLabels labels = labels_;
    labels[static_cast<std::size_t>(slot - 1)] = caption;
    // The caption is checked before the slot file changes.
    const std::string index = encodeSaveIndex(labels);
    makeSaveFolder(saveDir_, fileName);
    writeFileSafely(fileName, encodeSaveFile(values));
    writeFileSafely(indexFile(), index);
    labels_ = std::move(labels);
}

TSavedValues TSaveSlots::load(int slot) const {
    return readSlotFile(slotFile(slot));
}

}  // namespace kiri
