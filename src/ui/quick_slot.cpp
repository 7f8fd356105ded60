#include "ui/quick_slot.h"

#include "platform/application.h"
#include "save/save_file.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"

namespace kiri {

void TQuickSlot::save() {
    TSaveD* dialog = w_.SaveD;
    if (dialog == nullptr || !dialog->slotClickAllowed(false)) return;
    dialog->slots().saveQuick(savedValues(w_.gameState));
}

void TQuickSlot::load() {
    TSaveD* dialog = w_.SaveD;
    if (dialog == nullptr || !dialog->slotClickAllowed(true) || !dialog->slots().quickExists())
        return;
    // Checked again at the answer: the game may have moved on while the question
    // was open.
    w_.application().confirm(kLoadQuestion, [dialog] {
        if (!dialog->slotClickAllowed(true) || !dialog->slots().quickExists()) return;
        dialog->saveFileName = dialog->slots().quickFileToLoad();
        dialog->readSaveFile();
    });
}

}  // namespace kiri
