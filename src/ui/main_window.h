// Tmainscreen: the game's one window. It owns every control of the game, the game
// state and the engine globals, builds its layout and menus, and wires the events
// of its controls to the subsystems. Its creation (FormCreate) resets the game and
// starts the logo.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/game_state.h"
#include "engine/globals.h"
#include "engine/scenario.h"
#include "engine/story_engine.h"
#include "interaction/action_panel.h"
#include "items/code_puzzles.h"
#include "items/item_drag.h"
#include "items/pointer_feedback.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/media_player.h"
#include "platform/menu.h"
#include "platform/paint_box.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "sound/music.h"
#include "ui/comforts.h"
#include "ui/posted_work.h"
#include "ui/settings_keeper.h"

namespace kiri {

class TFullScreen;
class TSaveD;

// The pictures stored with the window: its icon and the inventory icons, each
// 32x32 pixels in TBitmap's row layout. The program hands in its built-in ones; an
// empty span leaves that picture empty.
struct TStoredPictures {
    std::span<const std::uint8_t> windowIcon;
    std::array<std::span<const std::uint8_t>, kItemCount> itemIcons;  // item 1 first
};

class Tmainscreen : public TForm {
public:
    // `dataDir` is the folder of the game's files; a separator is added when it
    // lacks one. The music backend and the sound player are the driver's.
    Tmainscreen(TApplication& application, const TScenario& scenario, TMusicBackend& music,
                TSoundPlayer& sounds, std::string dataDir, const TStoredPictures& pictures = {});
    ~Tmainscreen() override;

    // ---- controls, bottom of the z-order first
    TImage Image1{*this, "Image1"};
    TImage Image2{*this, "Image2"};
    TImage Image3{*this, "Image3"};
    TImage Image4{*this, "Image4"};
    TImage Image5{*this, "Image5"};
    TImage Image6{*this, "Image6"};
    TImage imageact{*this, "imageact"};
    TImage Imagelook{*this, "Imagelook"};
    TImage Imageget{*this, "Imageget"};
    TImage Imagehit{*this, "Imagehit"};
    TImage Imageask{*this, "Imageask"};
    TImage Imageitem{*this, "Imageitem"};
    std::array<std::unique_ptr<TImage>, kItemCount> inv = inventoryIcons(*this);  // inv[0]: "inv1"
    TPaintBox PaintBox1{*this, "PaintBox1"};
    // The final picture of the ending covers the wait icon's full-window cover.
    TImage Image7{*this, "Image7"};
    TLabel Label1{*this, "Label1"};
    TLabel Label4{*this, "Label4"};
    TLabel Labelpc{*this, "Labelpc"};
    TLabel openl1{*this, "openl1"};
    TLabel openl2{*this, "openl2"};
    TLabel sizelabel{*this, "sizelabel"};
    TEdit Edit1{*this, "Edit1"};
    TEdit Edit2{*this, "Edit2"};
    TTimer Timer1{*this, "Timer1"};

    TMainMenu MainMenu1{"MainMenu1"};
    TMenuItem& File1;
    TMenuItem& Exit1;
    TMenuItem& sys;
    TMenuItem& save;
    TMenuItem& load;
    TMenuItem& N1;
    TMenuItem& D1;
    TMenuItem& B1;
    TMenuItem& WindowW1;
    TMenuItem& N2;
    TMenuItem& BGMB1;
    TMenuItem& BGMON1;
    TMenuItem& BGMOFF1;
    TMenuItem& N3;
    TMenuItem& E1;
    TMenuItem& ON1;
    TMenuItem& OFF1;
    // Empty: the menu of full-screen mode.
    TMainMenu MainMenu2{"MainMenu2"};

    // ---- the window's own fields
    int playLayout = 0;
    std::string slotRoomName;
    std::string dataDir;
    TGameState gameState;

    // ---- the engine globals
    TStoryGlobals story;
    TSceneGlobals scene;
    TInteractionGlobals interaction;
    TDisplayGlobals display;

private:
    const TScenario& scenario_;
    TPostedWork postedWork_;

public:
    TMediaPlayer MediaPlayer1;
    TSoundSystem sound;
    TStoryEngine engine;
    TActionPanel panel;
    TItemDrag drag;
    TPointerArrows arrows;
    TCodePuzzles puzzles;
    // The player's lasting settings, with their items in the 設定 menu (N3).
    TSettingsKeeper settings;
    // The log, the hotspot hint, screenshots, quick save and the keys, over all
    // of the above; their menu block follows the 設定 menu's own items.
    TComforts comforts{*this};

    const TScenario& scenario() const { return scenario_; }

    // The window's creation: resets the game and starts the logo.
    void FormCreate();
    void Exit1Click();
    void Image7Click();
    // The pointer over the title: the caption under it lights up.
    void Image2MouseMove();
    void openl1MouseMove();
    void openl2MouseMove();

    // ---- the slot dialog and full-screen mode, which the program hands in (TGame)
    TSaveD* SaveD = nullptr;
    TFullScreen* screenMode = nullptr;
    void saveClick();
    void loadClick();
    void B1Click();
    void WindowW1Click();
    void FormClose();
    // The pointer in the top strip (Label1) or over the bare window: the menu bar
    // of full-screen mode comes and goes.
    void labelmousemove();
    void FormMouseMove();

private:
    // A handler of the window's events: runs `f`, then lets Timer1 follow the work.
    TNotifyEvent handler(void (Tmainscreen::*f)());
    TMouseMoveEvent moveHandler(void (Tmainscreen::*f)());
    TNotifyEvent engineHandler(void (TStoryEngine::*f)());
    TNotifyEvent soundHandler(void (TSoundSystem::*f)());
    TNotifyEvent panelHandler(void (TActionPanel::*f)());
    void wirePlayEvents();
    // Timer1 runs only while the engine has timed work (see timerWanted).
    void followWork();
    void buildLayout(const TStoredPictures& pictures);
    // The steps of FormCreate, in their order.
    void startValues();
    void setUpWindow();
    void hookIntoLoop();
    void loadLogo();
    void setUpStrip();
    void loadPanelPictures();
    void giveItemsTheirHints();
    void clearScreens();
    TStoryControls storyControls();
    static std::array<std::unique_ptr<TImage>, kItemCount> inventoryIcons(Tmainscreen& form);
};

}  // namespace kiri
