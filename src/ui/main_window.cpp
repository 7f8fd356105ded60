/*
 * Builds the main window and ties its controls to the story engine, the action panel, the puzzles,
 * the sound and the settings. The constructor lays out the controls and sets the hooks, then runs
 * FormCreate(), which resets the shared globals before it loads the first pictures into them.
 * Handlers that can change the game's state end in followWork(), which brings the timer, the
 * settings and the comforts in line with it; between events the application's idle call drives the
 * engine. SaveD and screenMode may be null, so their users test them first.
 */
#include "ui/main_window.h"

#include <algorithm>

#include "display/full_screen.h"
#include "engine/phases.h"
#include "platform/application.h"
#include "scene/title.h"
#include "ui/save_dialog.h"

namespace kiri {

namespace {

// In the order of the item numbers, from item 1 at index 0. The array's size is fixed, so a hint
// left out would leave a null pointer at the end.
constexpr const char* kInventoryHints[kItemCount] = {
    "カギ１",         "刃こぼれしているナイフ",
    "ＣＤ",           "ピッケル",
    "カギ２",         "ロープ",
    "懐中電灯",       "電池",
    "着ぐるみスーツ", "ペンチ",
    "青い宝石",       "車のキー",
    "赤い宝石",       "リモコン",
    "カギ３",         "カギ４",
    "宝石",           "私服",
};

// Takes exactly 32 * 32 * 3 = 3072 bytes. With another size, such as the empty span of a picture
// not supplied, the target stays as it was.
void setPixels(TBitmap& target, std::span<const std::uint8_t> pixels) {
    constexpr int kSide = 32;
    if (pixels.size() != static_cast<std::size_t>(kSide * kSide * 3)) return;
    target = TBitmap::uninitialized(kSide, kSide);
    std::copy(pixels.begin(), pixels.end(), target.bytes().begin());
}

// "data" becomes "data/", so file names can simply be appended. An empty directory stays empty, as
// a lone slash would turn the names into paths from the root.
std::string withSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

TFont fontOf(const char* name, int height, TColor color, bool bold = false, bool italic = false) {
    TFont f;
    f.name = name;
    f.height = height;
    f.color = color;
    f.bold = bold;
    f.italic = italic;
    return f;
}

}  // namespace

// Names count from 1 and the array from 0: inv[0] is "inv1". The tags set in buildLayout() follow
// the same rule.
std::array<std::unique_ptr<TImage>, kItemCount> Tmainscreen::inventoryIcons(Tmainscreen& form) {
    std::array<std::unique_ptr<TImage>, kItemCount> icons;
    for (int i = 0; i < kItemCount; ++i)
        icons[static_cast<std::size_t>(i)] =
            std::make_unique<TImage>(form, "inv" + std::to_string(i + 1));
    return icons;
}

// The values go in by position, so their order must match the fields of TStoryControls. The icons
// are passed as plain pointers and stay owned by inv. The constructor calls this while building
// the engine and again for the panel, so the controls and icons must be declared before both.
TStoryControls Tmainscreen::storyControls() {
    std::array<TImage*, kItemCount> icons{};
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i] = inv[i].get();
    return {*this,    Image1,   Image2,   Image3,    Image4, Image5,    Image6, imageact, Imagelook,
            Imageget, Imagehit, Imageask, Imageitem, icons,  PaintBox1, Label4, Labelpc,  openl1,
            openl2,   Edit1,    Edit2,    save,      load,   BGMB1,     Image7, B1};
}

// Members are built in the order the class declares them, whatever the order of this list. A menu
// must therefore be declared before the items added to it, and the engine and the panel before the
// parts that take them.
Tmainscreen::Tmainscreen(TApplication& application, const TScenario& scenario, TMusicBackend& music,
                         TSoundPlayer& sounds, std::string dataDirectory,
                         const TStoredPictures& pictures)
    : TForm(application, "mainscreen"),
      File1(MainMenu1.add("File1", "ﾌｧｲﾙ(&F)")),
      Exit1(File1.add("Exit1", "終了(&X)", handler(&Tmainscreen::Exit1Click))),
      sys(MainMenu1.add("sys", "ｼｽﾃﾑ(&C)")),
      save(sys.add("save", "ｾｰﾌﾞ(&S)")),
      load(sys.add("load", "ﾛｰﾄﾞ(&L)")),
      N1(sys.add("N1", "-")),
      D1(sys.add("D1", "画面(&D)")),
      B1(D1.add("B1", "ﾌﾙｽｸﾘｰﾝ表示(&F)")),
      WindowW1(D1.add("WindowW1", "Windows表示(&W)")),
      N2(sys.add("N2", "-")),
      BGMB1(sys.add("BGMB1", "BGM(&B)")),
      BGMON1(BGMB1.add("BGMON1", "BGM ON", soundHandler(&TSoundSystem::BGMON1Click))),
      BGMOFF1(BGMB1.add("BGMOFF1", "BGM OFF", soundHandler(&TSoundSystem::BGMOFF1Click))),
      N3(MainMenu1.add("N3", "設定(&S)")),
      E1(N3.add("E1", "ｴﾌｪｸﾄ(&E)")),
      ON1(E1.add("ON1", "ｴﾌｪｸﾄ ON", soundHandler(&TSoundSystem::ON1Click))),
      OFF1(E1.add("OFF1", "ｴﾌｪｸﾄ OFF", soundHandler(&TSoundSystem::OFF1Click))),
      dataDir(withSeparator(std::move(dataDirectory))),
      scenario_(scenario),
      postedWork_(*this),
      MediaPlayer1(music, postedWork_.poster()),
      sound(MediaPlayer1, sounds, TSoundMenu{BGMON1, BGMOFF1, ON1, OFF1}, dataDir,
            scene.endingTicks),
      engine(scenario, application, storyControls(),
             TStoryState{gameState, playLayout, dataDir, story, scene, sound, display.fullScreen}),
      panel(TPlayContext{scenario,
                         engine,
                         gameState,
                         story,
                         scene,
                         interaction,
                         dataDir,
                         Image1,
                         {&Imagelook, &Imageget, &Imagehit, &Imageask},
                         storyControls().inv}),
      drag(panel, application.screen),
      arrows(panel, application.screen),
      puzzles(panel, Edit1, Edit2, Label4),
      settings(N3,
               TSettingsTargets{application, sound, engine, story.phase, display.fullScreen,
                                [this](bool on) { on ? B1Click() : WindowW1Click(); }},
               [this] { followWork(); }) {
    // The layout and the hooks come before FormCreate(), which overrides some of the designed
    // values.
    buildLayout(pictures);
    MediaPlayer1.OnNotify = [this](TNotifyValue value) {
        sound.MediaPlayer1Notify(value);
        followWork();
    };
    postedWork_.onHandled = [this] { followWork(); };
    Timer1.onTimer = engineHandler(&TStoryEngine::Timer1Timer);
    // No save or load during the ending: its page is never saved.
    engine.onEndingStart = [this] {
        if (SaveD != nullptr) SaveD->close();
    };
    application.runHandler(TStepSource::Event, [this] { FormCreate(); });
    // FormCreate() was not run through one of the wrappers below, so the first follow-up is made
    // here.
    followWork();
}

Tmainscreen::~Tmainscreen() {
    // hookIntoLoop() gave the application functions that hold this window. The application is not
    // the window's own and can outlive it, and a later call would then reach a destroyed object.
    application().onIdle = nullptr;
    application().onStepFailed = nullptr;
}

// Wraps a method without arguments as an event. An exception from the method skips the
// followWork() here; the onStepFailed hook calls it as well.
TNotifyEvent Tmainscreen::handler(void (Tmainscreen::*f)()) {
    return [this, f](TComponent&) {
        (this->*f)();
        followWork();
    };
}

// The shift state and the pointer's position are dropped; a handler that needs them is written out
// in wirePlayEvents().
TMouseMoveEvent Tmainscreen::moveHandler(void (Tmainscreen::*f)()) {
    return [this, f](TComponent&, TShiftState, int, int) {
        (this->*f)();
        followWork();
    };
}

TNotifyEvent Tmainscreen::engineHandler(void (TStoryEngine::*f)()) {
    return [this, f](TComponent&) {
        (engine.*f)();
        followWork();
    };
}

TNotifyEvent Tmainscreen::panelHandler(void (TActionPanel::*f)()) {
    return [this, f](TComponent&) {
        (panel.*f)();
        followWork();
    };
}

// Used for menu items that are built before `sound` is. That works because the function holds the
// window and the method, and reaches `sound` when the item is clicked.
TNotifyEvent Tmainscreen::soundHandler(void (TSoundSystem::*f)()) {
    return [this, f](TComponent&) {
        (sound.*f)();
        followWork();
    };
}

// Has to run after whatever may change the engine's state: the timer runs just as long as the
// engine wants it, and a change not followed would leave it in its old state.
void Tmainscreen::followWork() {
    Timer1.setEnabled(engine.timerWanted());
    settings.follow();
    comforts.follow();
}

// The designed window: every control where the layout puts it, with its font,
// colours, design state and events.
void Tmainscreen::buildLayout(const TStoredPictures& pictures) {
    setCaption("霧宮館の謎");
    setClientSize(640, 480);
    setPosition(TPosition::ScreenCenter);
    setBorderStyle(TBorderStyle::Single);
    setBorderIcons(biSystemMenu | biMinimize);
    setFormStyle(TFormStyle::StayOnTop);
    font = fontOf("ＭＳ Ｐゴシック", 12, clBlack);
    setColor(clGray);
    setMenu(&MainMenu1);
    setPixels(icon, pictures.windowIcon);

    struct TPlace {
        TControl* control;
        int left, top, width, height;
        bool visible;
    };
    const TPlace places[] = {
        {&Image1, 8, 8, 480, 360, false},       {&Image2, 16, 104, 480, 360, true},
        {&Image3, 16, 96, 480, 360, false},     {&Image4, 8, 376, 481, 97, false},
        {&Image5, 216, 168, 225, 129, false},   {&Image6, 368, 8, 320, 480, false},
        {&Image7, 80, 80, 65, 73, false},       {&imageact, 512, 8, 113, 26, false},
        {&Imagelook, 512, 40, 113, 32, false},  {&Imageget, 512, 80, 113, 32, false},
        {&Imagehit, 512, 120, 113, 32, false},  {&Imageask, 512, 160, 113, 32, false},
        {&Imageitem, 512, 208, 113, 26, false}, {&PaintBox1, 504, 440, 32, 32, false},
        {&Label1, 0, 0, 641, 17, true},         {&Label4, 184, 216, 153, 17, false},
        {&Labelpc, 188, 160, 130, 15, false},   {&openl1, 256, 192, 148, 35, false},
        {&openl2, 256, 240, 148, 35, false},    {&sizelabel, 600, 400, 20, 12, false},
        {&Edit1, 192, 184, 121, 18, false},     {&Edit2, 152, 232, 81, 27, false},
    };

    Label1.setAutoSize(false);
    Label1.setTransparent(true);
    Label4.setAutoSize(false);
    Label4.setFont(fontOf("ＭＳ Ｐゴシック", 15, clYellow, true));
    Label4.setTransparent(true);
    Labelpc.setCaption("ＴＶの暗号に答えよ");
    Labelpc.setFont(fontOf("ＭＳ Ｐゴシック", 15, clWhite, true));
    Labelpc.setColor(clBlack);
    Labelpc.setTransparent(true);
    for (TLabel* title : {&openl1, &openl2}) {
        title->setFont(fontOf("HG正楷書体-PRO", 35, clWhite, true));
        title->setTransparent(true);
    }
    openl1.setCaption("初めから");
    openl2.setCaption("続きから");
    sizelabel.setCaption("size");
    Edit1.setColor(clBlack);
    Edit1.setFont(fontOf("ＭＳ Ｐゴシック", 12, clWhite));
    Edit2.setColor(clBlack);
    Edit2.setFont(fontOf("ＭＳ Ｐゴシック", 21, clWhite, false, true));
    // The designed sizes stand, whatever the captions measure.
    for (const TPlace& p : places) {
        p.control->setBounds(p.left, p.top, p.width, p.height);
        p.control->setVisible(p.visible);
    }
    for (int i = 0; i < kItemCount; ++i) {
        TImage& icon = *inv[static_cast<std::size_t>(i)];
        // Three icons a row, 40 pixels apart across and 32 down. Item 5 has i = 4, so column 1 and
        // row 1: left 552, top 272.
        icon.setBounds(512 + 40 * (i % 3), 240 + 32 * (i / 3), 32, 32);
        // The item's number, from 1, carried by the icon itself.
        icon.tag = i + 1;
        setPixels(icon.picture(), pictures.itemIcons[static_cast<std::size_t>(i)]);
        icon.hide();
    }

    wirePlayEvents();
    Image2.onClick = engineHandler(&TStoryEngine::Image2Click);
    // The second of two quick clicks comes as a double click; with the same handler it counts as a
    // click too.
    Image2.onDblClick = Image2.onClick;
    Image2.onMouseMove = moveHandler(&Tmainscreen::Image2MouseMove);
    Image7.onClick = handler(&Tmainscreen::Image7Click);
    openl1.onClick = engineHandler(&TStoryEngine::openl1Click);
    openl1.onMouseMove = moveHandler(&Tmainscreen::openl1MouseMove);
    openl2.onMouseMove = moveHandler(&Tmainscreen::openl2MouseMove);

    // Slots and full screen.
    save.onClick = handler(&Tmainscreen::saveClick);
    load.onClick = handler(&Tmainscreen::loadClick);
    // Copies the menu item's handler, so it must come after that one is set. The title's caption
    // then opens the same dialog as the menu.
    openl2.onClick = load.onClick;
    B1.onClick = handler(&Tmainscreen::B1Click);
    WindowW1.onClick = handler(&Tmainscreen::WindowW1Click);
    Label1.onMouseMove = moveHandler(&Tmainscreen::labelmousemove);
    onMouseMove = moveHandler(&Tmainscreen::FormMouseMove);
    onClose = [this](TForm&, TCloseAction&) { FormClose(); };

    // Sets the pace alone; followWork() switches the timer on and off.
    Timer1.setInterval(1);
    // The choice already in force is greyed: the window starts windowed, with music and effects
    // on.
    WindowW1.setEnabled(false);
    BGMON1.setEnabled(false);
    ON1.setEnabled(false);
}

// The player's means in free play: the panel, the scene and the strip, the item
// icons and the two code boxes.
void Tmainscreen::wirePlayEvents() {
    Imagelook.onClick = panelHandler(&TActionPanel::lc);
    Imageget.onClick = panelHandler(&TActionPanel::gc);
    Imagehit.onClick = panelHandler(&TActionPanel::hc);
    Imageask.onClick = panelHandler(&TActionPanel::ac);
    // The click event carries no position, so the press hands the point to the panel before
    // mainclick() runs.
    Image1.onMouseDown = [this](TComponent&, TMouseButton, TShiftState, int x, int y) {
        panel.mainMD(x, y);
    };
    Image1.onMouseMove = [this](TComponent&, TShiftState, int x, int y) {
        // In full screen the menu bar goes away as the pointer leaves the top strip.
        FormMouseMove();
        arrows.ONMM(x, y);
    };
    Image1.onClick = panelHandler(&TActionPanel::mainclick);
    Image1.onDblClick = Image1.onClick;
    // A click on the strip does the same as one on the scene, but its press gives the panel no
    // point.
    Image4.onClick = Image1.onClick;
    Image4.onDblClick = Image1.onClick;
    for (const auto& icon : inv) {
        icon->onMouseDown = [this](TComponent& sender, TMouseButton button, TShiftState, int x,
                                   int y) {
            // The cast relies on these handlers being set on the TImage icons alone.
            drag.dgstart(static_cast<TImage&>(sender), button, x, y);
            followWork();
        };
        // Called for each move of the pointer, dragging or not; followWork() is left to the press
        // and the release.
        icon->onMouseMove = [this](TComponent& sender, TShiftState, int x, int y) {
            drag.dgmove(static_cast<TImage&>(sender), x, y);
        };
        icon->onMouseUp = [this](TComponent& sender, TMouseButton button, TShiftState, int, int) {
            drag.dgstop(static_cast<TImage&>(sender), button);
            followWork();
        };
    }
    Edit1.onKeyDown = [this](TComponent&, TKey& key, TShiftState) {
        puzzles.Edit1KeyDown(key);
        followWork();
    };
    Edit2.onKeyDown = [this](TComponent&, TKey& key, TShiftState) {
        puzzles.Edit2KeyDown(key);
        followWork();
    };
    Edit1.onKeyPress = [](TComponent&, char32_t& key) { TCodePuzzles::EditKeyPress(key); };
    // The handler holds nothing of Edit1, so the copy serves both boxes.
    Edit2.onKeyPress = Edit1.onKeyPress;
}

// The window's creation: every start value from the globals' own definitions, then
// the window, the loop's hooks, the pictures the logo and the panel need, and the
// logo's sound.
void Tmainscreen::FormCreate() {
    // Must come first: loadLogo() and loadPanelPictures() store pictures in `scene` and `story`,
    // and setUpStrip() reads story.fontSize. A reset after them would throw the pictures away.
    startValues();
    setUpWindow();
    hookIntoLoop();
    loadLogo();
    setUpStrip();
    loadPanelPictures();
    giveItemsTheirHints();
    clearScreens();
    // Comes after startValues(), which replaces the sound's globals.
    sound.playSound("logo.wav");
}

void Tmainscreen::startValues() {
    // Assigned in place, since the engine, the panel and the sound were handed these objects when
    // they were built.
    gameState = TGameState{};
    story = TStoryGlobals{};
    scene = TSceneGlobals{};
    interaction = TInteractionGlobals{};
    display = TDisplayGlobals{};
    sound.globals = TSoundGlobals{};
}

void Tmainscreen::setUpWindow() {
    // From here on some designed values are replaced: the whole BGM menu is greyed, Image2 grows
    // from 480 by 360 to the full window, and the form's grey turns black.
    BGMB1.setEnabled(false);
    BGMON1.setEnabled(false);
    BGMOFF1.setEnabled(true);
    // The logo and the title fill the window.
    Image3.setWidth(640);
    Image3.setHeight(480);
    Image2.setBounds(0, 0, 640, 480);
    Edit1.setColor(rgb(0x14, 0x14, 0x14));
    setPosition(TPosition::ScreenCenter);
    setClientHeight(480);
    setClientWidth(640);
    setFormStyle(TFormStyle::StayOnTop);
    setWindowState(TWindowState::Normal);
    setBorderStyle(TBorderStyle::Single);
    setColor(clBlack);
}

void Tmainscreen::hookIntoLoop() {
    TApplication& app = application();
    // A page step pending keeps the idle calls coming; a failed one is skipped.
    app.onIdle = [this](bool& done) {
        // A text may have started typing in a handler that did not follow the work.
        comforts.follow();
        // The engine may change `done`, the flag by which it tells the application whether to call
        // again. Its step can also start or end the need for the timer, hence the followWork()
        // after it.
        engine.appIdle(done);
        followWork();
    };
    app.onStepFailed = [this](TStepSource source, const std::string&) {
        // The engine is told about its own idle steps; a failure in an event or another source
        // leaves its pending step alone.
        if (source == TStepSource::Idle) engine.idleStepFailed();
        followWork();
    };
    app.onShowHint = &TItemDrag::showItemHint;
    app.showHint = true;
}

void Tmainscreen::loadLogo() {
    scene.hotspotMask.loadFromFile(dataDir + "logo.bmp");
    // The same picture twice: read once, copied, as the first frame waits for it.
    scene.sceneCopy = scene.hotspotMask;
    scene.animFrame1 = TBitmap(170, 90);
    scene.animFrame2 = TBitmap(170, 90);
}

void Tmainscreen::setUpStrip() {
    TCanvas& strip = Image4.canvas();
    strip.font.setSizePoints(story.fontSize);
    strip.font.color = clWhite;
    strip.font.bold = true;
    strip.font.name = "ＭＳ 明朝";
    // The label's font is replaced as a whole: copied, changed and set again.
    TFont sizeFont = sizelabel.font();
    sizeFont.setSizePoints(story.fontSize);
    sizelabel.setFont(sizeFont);
    // Set again after the font, so the label keeps its designed size.
    sizelabel.setBounds(600, 400, 20, 12);
}

void Tmainscreen::loadPanelPictures() {
    imageact.picture().loadFromFile(dataDir + "act.bmp");
    Imagelook.picture().loadFromFile(dataDir + "look1.bmp");
    Imageget.picture().loadFromFile(dataDir + "get1.bmp");
    Imagehit.picture().loadFromFile(dataDir + "hit1.bmp");
    Imageask.picture().loadFromFile(dataDir + "ask1.bmp");
    Imageitem.picture().loadFromFile(dataDir + "item.bmp");
    // The files count from 1: waitIcons[0] is read from "idle1.bmp".
    for (std::size_t i = 0; i < story.waitIcons.size(); ++i)
        story.waitIcons[i].loadFromFile(dataDir + "idle" + std::to_string(i + 1) + ".bmp");
}

void Tmainscreen::giveItemsTheirHints() {
    for (int i = 0; i < kItemCount; ++i) {
        TImage& icon = *inv[static_cast<std::size_t>(i)];
        icon.hint = kInventoryHints[i];
        icon.showHint = true;
    }
}

void Tmainscreen::clearScreens() {
    // Takes the controls' present sizes, so it must follow setUpWindow(); before it, Image3 would
    // be blackened at 480 by 360 and not at 640 by 480.
    for (TImage* image : {&Image1, &Image3, &Image4}) {
        TCanvas& canvas = image->canvas();
        canvas.brush.color = clBlack;
        canvas.fillRect({0, 0, image->width(), image->height()});
    }
}

void Tmainscreen::Exit1Click() {
    // Closing the form fires onClose, so FormClose() also runs for the menu's exit.
    close();
}

void Tmainscreen::Image7Click() {
    // A click before the ending is done does nothing.
    if (story.phase == phEndingDone) close();
}

void Tmainscreen::Image2MouseMove() {
    // In full screen the menu bar goes away as the pointer leaves the top strip.
    FormMouseMove();
    // The pointer is on the picture and so on neither caption: both go back to white.
    if (story.phase == phTitle) whitenCaptions(openl1, openl2);
}

void Tmainscreen::openl1MouseMove() {
    // The first caption is the one lit, the second the one it is set against.
    lightCaption(openl1, openl2);
}

void Tmainscreen::openl2MouseMove() {
    lightCaption(openl2, openl1);
}

// ---- slots and full screen

void Tmainscreen::saveClick() {
    if (SaveD != nullptr) SaveD->openForSaving();
}

void Tmainscreen::loadClick() {
    if (SaveD != nullptr) SaveD->openForLoading();
}

void Tmainscreen::B1Click() {
    // Reached from the menu and from the settings' full-screen switch, which calls the same two
    // methods.
    if (screenMode != nullptr) screenMode->enterFullScreen();
}

void Tmainscreen::WindowW1Click() {
    if (screenMode != nullptr) screenMode->leaveFullScreen();
}

void Tmainscreen::FormClose() {
    // Kept first: leaving full screen on the way out is not the player's choice.
    settings.close();
    if (screenMode != nullptr) screenMode->FormClose();
}

void Tmainscreen::labelmousemove() {
    // Label1 is the clear strip, 17 pixels high, along the window's top edge; the pointer on it
    // brings the menu bar back.
    if (screenMode != nullptr) screenMode->showMenuBar();
}

void Tmainscreen::FormMouseMove() {
    // Image1 and Image2 call this from their own move handlers, since a move over them is theirs
    // and not the form's.
    if (screenMode != nullptr) screenMode->hideMenuBar();
}

}  // namespace kiri
