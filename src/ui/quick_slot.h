// TQuickSlot: quick save (F5) and quick load (F9) through one more slot file
// beside the three (save/save_slots.h). A quick save is made at once, without a
// question, wherever the slot dialog would save (free play); a quick load asks
// first, and then loads as the slot dialog does, wherever that would load (free
// play and the title). The slot dialog and the title's 続きから know nothing of it.
#pragma once

namespace kiri {

class Tmainscreen;

class TQuickSlot {
public:
    static constexpr const char* kLoadQuestion = "クイックセーブをロードします。よろしいですか？";

    explicit TQuickSlot(Tmainscreen& window) : w_(window) {}

    // Both do nothing where they are not allowed (or, for a load, with no quick
    // save to load); a save that fails throws as a slot's save does.
    void save();
    void load();

private:
    Tmainscreen& w_;
};

}  // namespace kiri
