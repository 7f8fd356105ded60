/*
 * Builds the slot dialog and carries a save or load from the click to the changed game. Opening it
 * sets the kind of operation: slot mode 1 for saving, loading_ for loading. A slot click reads
 * these, asks the player, sets saveFileName and passes on to writeSaveFile or readSaveFile. A
 * finished load leaves slot mode 2 and enters the restored page; closing the dialog instead clears
 * both marks, after which a click does nothing.
 */
#include "ui/save_dialog.h"

#include "engine/phases.h"
#include "engine/rooms.h"
#include "platform/application.h"
#include "save/save_folder.h"
#include "ui/main_window.h"

namespace kiri {

namespace {

struct TSlotTexts {
    const char* saveQuestion;
    const char* loadQuestion;
};

constexpr TSlotTexts kSlotTexts[kSlotCount] = {
    {"データ１にセーブします。よろしいですか？", "データ１をロードします。よろしいですか？"},
    {"データ２にセーブします。よろしいですか？", "データ２をロードします。よろしいですか？"},
    {"データ３にセーブします。よろしいですか？", "データ３をロードします。よろしいですか？"},
};

// The knife's hint once it has been sharpened (flKnifeSharpened), and before.
constexpr const char* kSharpKnife = "ナイフ";
constexpr const char* kBluntKnife = "刃こぼれしているナイフ";

}  // namespace

TSaveD::TSaveD(TApplication& application, Tmainscreen& mainscreen, TCopy copy)
    : TForm(application, "SaveD"), main_(mainscreen), copy_(copy) {
    setCaption("SAVE&LOAD");
    setClientSize(421, 122);
    setBorderStyle(TBorderStyle::Dialog);
    setBorderIcons(biSystemMenu);
    setFormStyle(TFormStyle::StayOnTop);
    font.name = "ＭＳ Ｐゴシック";
    font.height = 12;

    TFont labelFont;
    labelFont.name = "ＭＳ ゴシック";
    labelFont.height = 15;
    labelFont.bold = true;
    labelFont.color = clBlack;
    const char* names[kSlotCount] = {"データ１：", "データ２：", "データ３："};
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        // Rows are 32 apart: slots 1, 2 and 3 start at 16, 48 and 80, and the last caption ends at
        // 105 of the 122 high client area.
        const int top = 16 + 32 * (slot - 1);
        TLabel& name = *std::array{&Label4, &Label5, &Label6}[static_cast<std::size_t>(slot - 1)];
        TLabel& caption = captionLabel(slot);
        for (TLabel* label : {&name, &caption}) {
            label->setAutoSize(false);
            label->setFont(labelFont);
        }
        name.setBounds(24, top, 81, 15);
        name.setCaption(names[slot - 1]);
        // The name labels count as the rest of the dialog, so moving from a caption onto one
        // removes the highlight.
        name.onMouseMove = [this](TComponent&, TShiftState, int, int) { FormMouseMove(); };
        caption.setBounds(104, top, 289, 25);
        caption.setColor(clBtnFace);
        caption.onClick = [this, slot](TComponent&) { slotClick(slot); };
        caption.onMouseMove = [this, slot](TComponent&, TShiftState, int, int) {
            slotMouseMove(slot);
        };
    }
    onMouseMove = [this](TComponent&, TShiftState, int, int) { FormMouseMove(); };
    onKeyDown = [this](TComponent&, TKey& key, TShiftState shift) {
        if (shift != 0) return;
        // With three slots the upper bound is '4', and subtracting '0' turns '3' into slot 3.
        if (key >= '1' && key < '1' + kSlotCount) slotClick(key - '0');
        if (key == vkEscape) close();
    };
    // The close box ends the slot operation.
    onClose = [this](TForm&, TCloseAction&) {
        loading_ = false;
        main_.gameState.slotMode() = 0;
    };
    // Run last, when the captions it fills are set up, and through the application so that a
    // failure is handled like that of an event.
    application.runHandler(TStepSource::Event, [this] { FormCreate(); });
}

TLabel& TSaveD::captionLabel(int slot) {
    return *std::array{&Label1, &Label2, &Label3}.at(static_cast<std::size_t>(slot - 1));
}

// Settles the folder before reading the labels from it. A problem with the labels is shown only
// after the captions are filled, so the dialog is usable as far as the labels could be read.
void TSaveD::FormCreate() {
    setPosition(TPosition::ScreenCenter);
    const std::string folder = chooseSaveFolder(main_.dataDir, userSaveFolder(), copy_);
    slots_ = TSaveSlots(folder, olderSaveFolder(main_.dataDir, folder));
    const std::optional<std::string> problem = slots_.readLabels();
    for (int slot = 1; slot <= kSlotCount; ++slot)
        captionLabel(slot).setCaption(slots_.labels()[static_cast<std::size_t>(slot - 1)]);
    if (problem) application().showError(*problem);
}

void TSaveD::openForSaving() {
    const std::string_view room =
        roomName(main_.scenario().page(main_.gameState.currentPage()).room);
    // A page whose room has no name keeps the last named room, which then goes into the slot's
    // caption.
    if (!room.empty()) main_.slotRoomName = room;
    loading_ = false;
    show();
    main_.gameState.slotMode() = 1;
}

void TSaveD::openForLoading() {
    loading_ = true;
    main_.gameState.slotMode() = 0;
    show();
}

// A save is made only in free play, a load also on the title: at any other time
// the state is half-way through a page, the logo, the opening or the ending, and
// neither a save of it nor a load into it could go on from there.
bool TSaveD::slotClickAllowed(bool forLoading) const {
    const int phase = main_.story.phase;
    return phase == phIdle || (forLoading && phase == phTitle);
}

// Slot mode 1 makes the click a save; otherwise it is a load if the dialog was opened for one. A
// click on a slot without a file is ignored without a message.
void TSaveD::slotClick(int slot) {
    const TSlotTexts& texts = kSlotTexts[slot - 1];
    // Checked again at the answer: the game may have moved on while the question
    // was open.
    if (main_.gameState.slotMode() == 1) {
        if (!slotClickAllowed(false)) return;
        application().confirm(texts.saveQuestion, [this, slot] {
            if (!slotClickAllowed(false)) return;
            // The qualifier is needed: inside the class, slotCaption alone means the member, which
            // hides the function.
            slotCaption = kiri::slotCaption(application().clock().localNow(), main_.slotRoomName);
            saveFileName = slots_.slotFile(slot);
            writeSaveFile(slot);
            captionLabel(slot).setCaption(slots_.labels()[static_cast<std::size_t>(slot - 1)]);
        });
    } else if (loading_ && slotClickAllowed(true) && slots_.exists(slot)) {
        application().confirm(texts.loadQuestion, [this, slot] {
            if (!slotClickAllowed(true)) return;
            saveFileName = slots_.fileToLoad(slot);
            readSaveFile();
        });
    }
}

// The mode is tested again because closing the dialog while the question is open sets it to 0, and
// then nothing is written. If the save throws, the mode stays 1 and the dialog stays open for
// another try.
void TSaveD::writeSaveFile(int slot) {
    if (main_.gameState.slotMode() != 1) return;
    slots_.save(slot, savedValues(main_.gameState), slotCaption);
    main_.gameState.slotMode() = 0;
    hide();
    main_.setFocus();
}

// Expects saveFileName to be set by the caller, which is either slotClick or the quick load.
void TSaveD::readSaveFile() {
    // The whole file is read and checked before the game changes at all.
    const TSavedValues values = readSlotFile(saveFileName);
    TGameState& gs = main_.gameState;
    // From the title (page 0) page entry then sets up the play layout.
    main_.playLayout = gs.currentPage();
    // Comes after playLayout has taken the page being left, since this replaces the state that
    // page is read from.
    storeSavedValues(values, gs);
    // Marks a load as done for the page entry below. The dialog is therefore hidden, not closed:
    // its onClose would set the mode back to 0.
    gs.slotMode() = 2;
    loading_ = false;
    main_.Image2.hide();
    hide();
    for (int i = 1; i <= kSavedItemCount; ++i) {
        TImage& icon = *main_.inv[static_cast<std::size_t>(i - 1)];
        // Set for each saved item both ways, so icons of things held only in the abandoned game
        // disappear.
        icon.setVisible(gs.item(i) == 1);
    }
    // The hint isn't taken from the file but worked out again from the flag; otherwise a knife
    // sharpened in the abandoned game would keep its sharp name.
    if (gs.item(itKnife) == 1)
        main_.inv[itKnife - 1]->hint = gs.flag(flKnifeSharpened) == 1 ? kSharpKnife : kBluntKnife;
    // A load from the title arrives in phTitle, so the phase is moved to free play before the page
    // is entered.
    main_.story.phase = phIdle;
    main_.setFocus();
    main_.engine.enterPage();
}

// Colours all three captions each time, so going straight from one to another leaves no old
// highlight.
void TSaveD::slotMouseMove(int slot) {
    for (int other = 1; other <= kSlotCount; ++other)
        captionLabel(other).setColor(other == slot ? kHoverColor : clBtnFace);
}

void TSaveD::FormMouseMove() {
    for (int slot = 1; slot <= kSlotCount; ++slot) captionLabel(slot).setColor(clBtnFace);
}

}  // namespace kiri
