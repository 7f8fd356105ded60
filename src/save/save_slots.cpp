/*
 * Keeps three numbered slots and a quick slot in saveDir_, with olderDir_ as a fallback that is
 * only read. Loads take the older file just while saveDir_ has none of that name, so the first
 * save to a slot hides its older version. labels_ holds the captions: readLabels fills it from the
 * index files and save updates it after a successful write. Call readLabels before save, because
 * save writes all three captions back from labels_.
 */
#include "save/save_slots.h"

#include <filesystem>
#include <stdexcept>

#include "platform/errors.h"
#include "save/safe_write.h"
#include "save/save_folder.h"

namespace kiri {

namespace {

constexpr const char* kQuickFileName = "saveq.cnt";

std::string slotFileName(int slot) {
    if (slot < 1 || slot > kSlotCount) throw std::out_of_range("slot " + std::to_string(slot));
    return "save" + std::to_string(slot) + ".cnt";
}

bool isFile(const std::string& fileName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fileName, ec);
}

}  // namespace

TSaveSlots::TSaveSlots(std::string saveDir, std::string olderDir)
    : saveDir_(std::move(saveDir)), olderDir_(std::move(olderDir)) {
    labels_.fill(std::string(kNoSaveData));
}

std::string TSaveSlots::slotFile(int slot) const {
    return saveDir_ + slotFileName(slot);
}

std::optional<std::string> TSaveSlots::olderFile(const std::string& name) const {
    // Looked up on disk at each call, so a file newly saved in saveDir_ takes over at once with no
    // state to update.
    if (olderDir_.empty() || isFile(saveDir_ + name)) return std::nullopt;
    std::string older = olderDir_ + name;
    if (!isFile(older)) return std::nullopt;
    return older;
}

std::optional<std::string> TSaveSlots::olderSlotFile(int slot) const {
    return olderFile(slotFileName(slot));
}

std::string TSaveSlots::fileToLoad(int slot) const {
    return olderSlotFile(slot).value_or(slotFile(slot));
}

bool TSaveSlots::exists(int slot) const {
    return isFile(fileToLoad(slot));
}

std::optional<std::string> TSaveSlots::readLabels() {
    TSaveIndex index = readSaveIndex(indexFile());
    labels_ = std::move(index.labels);
    std::optional<std::string> problem = std::move(index.problem);
    // A slot read from the older folder shows the caption that folder gave it.
    std::optional<TSaveIndex> older;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!olderSlotFile(slot)) continue;
        if (!older) {
            // Read at most once, at the first slot that needs it, and not at all when no slot
            // comes from the older folder.
            older = readSaveIndex(olderDir_ + "savesys.cnt");
            // A problem in the main index takes precedence; the older one's is passed on only when
            // the main index had none.
            if (!problem) problem = older->problem;
        }
        const auto at = static_cast<std::size_t>(slot - 1);
        labels_[at] = older->labels[at];
    }
    return problem;
}

void TSaveSlots::save(int slot, const TSavedValues& values, const std::string& caption) {
    // slotFile throws std::out_of_range outside 1 to 3, so it must run before slot - 1 serves as
    // an index: slot 0 would wrap to a huge std::size_t.
    const std::string fileName = slotFile(slot);
    // The new caption goes into a copy, so labels_ keeps its old captions if encoding or writing
    // throws.
    TSlotLabels labels = labels_;
    labels[static_cast<std::size_t>(slot - 1)] = caption;
    try {
        // The caption is checked before anything is written.
        const std::string index = encodeSaveIndex(labels);
        const std::string slotBytes = encodeSaveFile(values);
        // The folder is made once both byte strings are ready, so a caption CP932 cannot hold
        // leaves no empty folder behind.
        makeSaveFolder(saveDir_, fileName);
        const TNewFile files[] = {{fileName, slotBytes}, {indexFile(), index}};
        writeFilesSafely(files);
    } catch (const EPlatformError& e) {
        throw EPlatformError(std::string("セーブできませんでした: ") + e.what());
    }
    labels_ = std::move(labels);
}

TSavedValues TSaveSlots::load(int slot) const {
    return readSlotFile(fileToLoad(slot));
}

std::string TSaveSlots::quickFile() const {
    return saveDir_ + kQuickFileName;
}

std::string TSaveSlots::quickFileToLoad() const {
    return olderFile(kQuickFileName).value_or(quickFile());
}

bool TSaveSlots::quickExists() const {
    return isFile(quickFileToLoad());
}

void TSaveSlots::saveQuick(const TSavedValues& values) const {
    const std::string fileName = quickFile();
    try {
        // The quick slot has no caption, so neither the index nor labels_ is touched and the
        // method can be const.
        const std::string bytes = encodeSaveFile(values);
        makeSaveFolder(saveDir_, fileName);
        const TNewFile files[] = {{fileName, bytes}};
        writeFilesSafely(files);
    } catch (const EPlatformError& e) {
        throw EPlatformError(std::string("セーブできませんでした: ") + e.what());
    }
}

}  // namespace kiri
