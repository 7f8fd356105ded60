// TSaveD: the slot dialog for saving and loading, a small window of its own beside
// the main window. It is created at start and shown when a slot operation begins;
// it stays open (modeless) until a save or a load is done or the player closes it.
// The file work is the save subsystem's (save/save_slots.h). The keys 1 to 3 click
// a slot's caption, and Escape closes the dialog as its close box does.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/form.h"
#include "platform/label.h"
#include "save/save_folder.h"
#include "save/save_slots.h"

namespace kiri {

class Tmainscreen;

class TSaveD : public TForm {
public:
    // The background of the slot caption under the pointer: a light pink.
    static constexpr TColor kHoverColor = rgb(0xFF, 0xAA, 0xFF);

    // `copy` says whose data folder the main window's is, and so where the saves go.
    TSaveD(TApplication& application, Tmainscreen& mainscreen, TCopy copy = TCopy::Working);

    TLabel Label4{*this, "Label4"};
    TLabel Label5{*this, "Label5"};
    TLabel Label6{*this, "Label6"};
    TLabel Label1{*this, "Label1"};
    TLabel Label2{*this, "Label2"};
    TLabel Label3{*this, "Label3"};

    // Runs once, at start: finds the save folder and shows the captions.
    void FormCreate();
    // The main window's "ｾｰﾌﾞ(&S)" and "ﾛｰﾄﾞ(&L)" (and the title's "続きから").
    void openForSaving();
    void openForLoading();
    // A click on the caption of slot 1 to 3 (Label1Click to Label3Click).
    void slotClick(int slot);
    // The pointer over the caption of slot 1 to 3, or over the rest of the dialog.
    void slotMouseMove(int slot);
    void FormMouseMove();

    // The file work behind a confirmed save or load.
    void writeSaveFile(int slot);
    void readSaveFile();

    const TSaveSlots& slots() const { return slots_; }
    // Whether the game is at a point where a slot click may save (or load).
    bool slotClickAllowed(bool forLoading) const;
    const std::string& saveDir() const { return slots_.saveDir(); }
    std::string slotCaption;
    std::string saveFileName;

private:
    TLabel& captionLabel(int slot);

    Tmainscreen& main_;
    TCopy copy_;
    TSaveSlots slots_{""};
    // The dialog is open for loading. The game state's slot mode says 2 only once a
    // load has replaced the state, so that page entry while the dialog waits is not
    // taken for the end of a load.
    bool loading_ = false;
};

}  // namespace kiri
