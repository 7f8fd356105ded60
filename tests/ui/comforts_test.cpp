// The comforts around the game: the log of lines read, the hotspot hint, quick
// save and load, screenshots and the keys, played in a room of the shipped rules
// with a scene and texts of the test's own.
#include "ui/comforts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/phases.h"
#include "headless/png_codec.h"
#include "interaction/mask_palette.h"
#include "items/free_play.h"
#include "platform/compositor.h"
#include "save/save_file.h"
#include "ui/game_keys.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"

namespace kiri {
namespace {

namespace fs = std::filesystem;

constexpr int kRoom = 3;
// The scene: one region of the palette, one of a colour outside it.
constexpr TRect kRegion{100, 100, 200, 160};
constexpr TRect kStranger{300, 100, 400, 160};
constexpr TColor kSceneColour = rgb(0x30, 0x30, 0x30);

struct TComfortGame : test::TFreePlay {
    TComfortGame() : TFreePlay(kRoom, {{kRegion, mask::red3}, {kStranger, rgb(1, 2, 3)}}) {}

    TComforts& comforts() { return w().comforts; }
    // A text of the speaker's, its next page `next` (0: free play afterwards).
    TPageRecord& spoken(int n, int speaker, int next = 0) {
        TPageRecord& p = textPage(n, kRoom);
        p.speaker = speaker;
        p.nextPage = next;
        return p;
    }
    void key(TKey key, TShiftState shift = 0, bool down = true, bool up = true) {
        for (const auto& [kind, wanted] :
             {std::pair{TInputKind::KeyDown, down}, std::pair{TInputKind::KeyUp, up}}) {
            if (!wanted) continue;
            TForm& form = h.app.activeForm() != nullptr ? *h.app.activeForm() : w();
            TInputEvent e = keyEvent(kind, form, key, shift);
            e.time = h.clock.now();
            h.app.deliver(e);
        }
    }
    void wheel(int x, int y, int notches) {
        TInputEvent e = wheelEvent(w(), x, y + w().menuBarHeight(), notches);
        e.time = h.clock.now();
        h.app.deliver(e);
    }
    const TBitmap& frame() {
        compositor.composeClient(w(), shown);
        return shown;
    }

    TCompositor compositor{h.app};
    TBitmap shown;
};

constexpr TKey kF5 = vkF1 + 4;
constexpr TKey kF9 = vkF1 + 8;
constexpr TKey kF11 = vkF1 + 10;
constexpr TKey kF12 = vkF1 + 11;

TEST(TextLog, NotesEachTextAsItStartsTypingAndKeepsTheLastThousand) {
    TTextLog log;
    const struct {
        int phase, page;
    } looks[] = {
        {phSceneOut, 5},  {phTyping, 5}, {phTyping, 5},
        {phWaitClick, 5}, {phTyping, 5},  // the same page read again
        {phTyping, 6},  // a new text that started before the last one was seen to end
        {phIdle, 6},
    };
    for (const auto& l : looks) log.follow(l.phase, l.page);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log.page(0), 5);
    EXPECT_EQ(log.page(1), 5);
    EXPECT_EQ(log.page(2), 6);

    for (int i = 0; i < 1200; ++i) {
        log.follow(phTyping, 100 + i % 500);
        log.follow(phIdle, 0);
    }
    EXPECT_EQ(log.size(), TTextLog::kCapacity);
    EXPECT_EQ(log.page(TTextLog::kCapacity - 1), 100 + 1199 % 500);
    EXPECT_EQ(log.page(0), 100 + (1200 - static_cast<int>(TTextLog::kCapacity)) % 500);
}

TEST(TextLog, LinesAreCutAsTheStripCutsThemWithoutSplittingACharacter) {
    const struct {
        std::string cp932;
        int lineBytes;
        std::vector<int> lines;
    } cases[] = {
        {"\x82\xa0\x82\xa0\x82\xa0", 4, {4, 2}},
        {"a\x82\xa0\x82\xa0", 4, {3, 2}},  // the second あ would straddle the cut
        {"abcde", 2, {2, 2, 1}},
        {"", 52, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932Lines(c.cp932, c.lineBytes), c.lines) << c.cp932;
}

// Opened during typing by the wheel over the strip: the line shows whole, the
// game state stays as it was, and every way of closing it gives the focus back
// to the code box that had it.
TEST(Log, OpensOverTheStoryChangesNothingAndClosesEveryWay) {
    TComfortGame g;
    g.spoken(10, 1, 11);
    g.spoken(11, 0);
    g.h.enter(10);
    ASSERT_TRUE(g.runUntilPhase(phWaitClick));
    g.h.click(g.w().Image4);
    ASSERT_TRUE(g.runUntilPhase(phTyping));
    const auto values = g.w().gameState.values;

    g.w().Edit2.show();
    g.w().Edit2.setFocus();
    g.wheel(100, 400, 1);
    // The wheel waits out the typed character's pause, as a click does; then the
    // line shows whole at once, and the page ends in free play long before twenty
    // characters could have typed.
    g.h.runFor(20);
    TLogView& log = g.comforts().logView;
    ASSERT_TRUE(log.isOpen());
    EXPECT_TRUE(log.focused());
    EXPECT_EQ(g.h.phase(), phIdle);
    EXPECT_EQ(g.w().gameState.values, values);
    EXPECT_EQ(g.h.page(), 11);

    // Two entries: the tag of speaker 1 and its text, a gap, the narration.
    const std::vector<TLogEntry> entries = g.comforts().logEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, "【みお】");
    EXPECT_EQ(entries[0].color, TStoryEngine::speakerColor(1));
    EXPECT_EQ(entries[1].tag, "");
    EXPECT_EQ(log.rowCount(), 4);
    // The tag shows in its speaker's colour, over the darkened story.
    const TBitmap& frame = g.frame();
    int tagPixels = 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 100; ++x)
            tagPixels += frame.canvas().pixel(x, y) == TStoryEngine::speakerColor(1) ? 1 : 0;
    EXPECT_GT(tagPixels, 20);

    const struct {
        const char* how;
        std::function<void()> close;
    } closers[] = {
        {"Escape", [&] { g.key(vkEscape); }},
        {"a right click",
         [&] {
             g.h.mouse(TInputKind::MouseDown, 300, 200, TMouseButton::Right);
             g.h.mouse(TInputKind::MouseUp, 300, 200, TMouseButton::Right);
         }},
        {"the wheel down at the end", [&] { g.wheel(300, 200, -1); }},
        {"a click outside the box", [&] { g.h.clickAt(600, 300); }},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.how);
        g.comforts().openLog();
        ASSERT_TRUE(log.isOpen());
        g.pause();
        c.close();
        EXPECT_FALSE(log.isOpen());
        EXPECT_TRUE(g.w().Edit2.focused());
    }
    EXPECT_EQ(g.w().gameState.values, values);
    EXPECT_EQ(g.h.phase(), phIdle);
}

TEST(Log, ScrollsWithTheWheelTheKeysAndTheScrollBar) {
    TComfortGame g;
    for (int n = 10; n < 40; ++n) g.spoken(n, n % 3, n + 1 < 40 ? n + 1 : 0);
    g.h.enter(10);
    for (int n = 10; n < 39; ++n) {
        ASSERT_TRUE(g.runUntilPhase(phWaitClick));
        g.h.runFor(20);  // past the last character's pause
        g.key(vkReturn);
    }
    ASSERT_TRUE(g.h.settle(5000));
    ASSERT_EQ(g.h.phase(), phIdle);
    ASSERT_EQ(g.comforts().textLog().size(), 30u);

    g.w().comforts.openLog();
    TLogView& log = g.comforts().logView;
    const int last = log.lastTopRow();
    const int page = log.visibleRows();
    ASSERT_GT(last, page);
    EXPECT_EQ(log.topRow(), last);
    const int barX = 501 - 1 - TLogView::kScrollBarWidth / 2 - 1;
    const struct {
        const char* what;
        std::function<void()> act;
        int top;
    } steps[] = {
        {"wheel up", [&] { g.wheel(200, 200, 1); }, last - TLogView::kWheelRows},
        {"Home", [&] { g.key(vkHome); }, 0},
        {"Down", [&] { g.key(vkDown); }, 1},
        {"Page Down", [&] { g.key(vkNext); }, 1 + page},
        {"Up", [&] { g.key(vkUp); }, page},
        {"the bar's up arrow", [&] { g.h.clickAt(barX, 12); }, page - 1},
        {"the bar's down arrow", [&] { g.h.clickAt(barX, 466); }, page},
        {"the track below the thumb", [&] { g.h.clickAt(barX, 440); }, 2 * page},
        {"End", [&] { g.key(vkEnd); }, last},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        g.pause();
        s.act();
        EXPECT_EQ(log.topRow(), s.top);
    }
    // The thumb dragged from the bottom of its track (above the down arrow) to the top.
    g.pause();
    g.h.mouse(TInputKind::MouseMove, barX, 450);
    g.h.mouse(TInputKind::MouseDown, barX, 450);
    g.h.mouse(TInputKind::MouseMove, barX, 0);
    g.h.mouse(TInputKind::MouseUp, barX, 0);
    EXPECT_EQ(log.topRow(), 0);
    EXPECT_TRUE(log.isOpen());
}

TEST(Hotspots, OutlineThePaletteRegionsOnlyInFreePlayAndLeaveTheSceneAlone) {
    TComfortGame g;
    const TBitmap scene = std::as_const(g.w().Image1).picture();
    const TBitmap before = g.frame();
    const auto at = [&g](int x, int y) { return g.frame().canvas().pixel(8 + x, 8 + y); };

    g.key(vkTab, 0, true, false);
    ASSERT_TRUE(g.comforts().hotspotsShown());
    EXPECT_EQ(at(kRegion.left, 130), THotspotOutline::kEdgeColor);
    EXPECT_EQ(at(kRegion.left + 1, 130), THotspotOutline::kInnerColor);
    EXPECT_EQ(at(150, kRegion.bottom - 1), THotspotOutline::kEdgeColor);
    EXPECT_EQ(at(150, 130), kSceneColour);               // inside the region
    EXPECT_EQ(at(kRegion.left - 1, 130), kSceneColour);  // outside it
    EXPECT_EQ(at(kStranger.left, 130), kSceneColour);    // a colour outside the palette
    EXPECT_TRUE(samePixels(std::as_const(g.w().Image1).picture(), scene));
    g.key(vkTab, 0, false, true);
    EXPECT_FALSE(g.comforts().hotspotsShown());
    EXPECT_TRUE(samePixels(g.frame(), before));

    // Turned on from the menu it stays, but never while a page plays.
    ASSERT_TRUE(g.h.app.chooseMenuItem(g.comforts().HintON1));
    EXPECT_TRUE(g.comforts().hotspotsShown());
    EXPECT_FALSE(g.comforts().HintON1.enabled());
    g.spoken(10, 0);
    g.h.enter(10);
    EXPECT_FALSE(g.comforts().hotspotsShown());
    ASSERT_TRUE(g.h.settle(5000));
    EXPECT_TRUE(g.comforts().hotspotsShown());
    ASSERT_TRUE(g.h.app.chooseMenuItem(g.comforts().HintOFF1));
    EXPECT_FALSE(g.comforts().hotspotsShown());
}

TEST(QuickSlot, SavesInFreePlayOnlyAndLoadsAfterAQuestion) {
    TComfortGame g;
    const std::string quick = g.h.data.dir() + "save/saveq.cnt";
    g.w().gameState.flag(3) = 7;
    const TSavedValues saved = savedValues(g.w().gameState);
    g.key(kF5);
    ASSERT_TRUE(fs::exists(quick));
    EXPECT_EQ(readSlotFile(quick), saved);
    EXPECT_FALSE(fs::exists(g.h.data.dir() + "save/savesys.cnt"));  // the captions stay

    // While a page plays the key does nothing.
    g.spoken(10, 0);
    g.h.enter(10);
    g.w().gameState.flag(3) = 9;
    g.key(kF5);
    EXPECT_EQ(readSlotFile(quick), saved);
    ASSERT_TRUE(g.h.settle(5000));

    g.key(kF9);
    EXPECT_EQ(g.h.errorText(), TQuickSlot::kLoadQuestion);
    ASSERT_TRUE(g.h.app.answerBox(TModalResult::Cancel));
    EXPECT_EQ(g.w().gameState.flag(3), 9);
    g.key(kF9);
    ASSERT_TRUE(g.h.app.answerBox(TModalResult::Yes));
    g.h.settle(5000);
    EXPECT_EQ(g.w().gameState.flag(3), 7);
    EXPECT_EQ(g.h.phase(), phIdle);

    fs::remove(quick);
    g.key(kF9);
    EXPECT_EQ(g.h.app.openBox(), nullptr);  // nothing to load, nothing asked
}

// The environment as a test sets it, put back afterwards.
class TEnv {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.contains(name)) {
            const char* now = std::getenv(name);
            saved_[name] = now != nullptr ? std::optional<std::string>(now) : std::nullopt;
        }
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~TEnv() {
        for (const auto& [name, value] : saved_) set(name.c_str(), value);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Screenshots, GoToThePicturesFolderTheEnvironmentOrTheDirsFileNames) {
    const fs::path home = fs::temp_directory_path() / ("kiri-shots-" + std::to_string(::getpid()));
    fs::create_directories(home / "config");
    const std::string h = home.string();
    const struct {
        const char* what;
        std::optional<std::string> pictures;  // $XDG_PICTURES_DIR
        const char* dirsFile;                 // nullptr: no file
        std::string folder;
    } cases[] = {
        {"the environment first", h + "/Shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         h + "/Shots/kirimiya/"},
        {"then the dirs file", std::nullopt,
         "# made by hand\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", h + "/Bilder/kirimiya/"},
        {"an absolute path in it", std::nullopt, "XDG_PICTURES_DIR=\"/srv/pics\"\n",
         "/srv/pics/kirimiya/"},
        {"a relative one counts as unset", std::string("pics"), "XDG_PICTURES_DIR=\"pics\"\n",
         h + "/Pictures/kirimiya/"},
        {"else ~/Pictures", std::nullopt, nullptr, h + "/Pictures/kirimiya/"},
    };
    TEnv env;
    env.set("HOME", h);
    env.set("XDG_CONFIG_HOME", h + "/config");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.set("XDG_PICTURES_DIR", c.pictures);
        fs::remove(home / "config/user-dirs.dirs");
        if (c.dirsFile != nullptr) std::ofstream(home / "config/user-dirs.dirs") << c.dirsFile;
        EXPECT_EQ(screenshotFolder(), c.folder);
    }
    fs::remove_all(home);
    EXPECT_EQ(screenshotName({2005, 3, 4, 5, 6, 7}), "kirimiya_2005-03-04_05-06-07.png");
}

TEST(Screenshots, F12WritesTheFrameAsPngAndNeverReplacesOne) {
    TComfortGame g;
    const fs::path folder = g.h.data.dir() + "shots";
    g.comforts().setScreenshotSink(std::make_unique<TPictureFolder>(folder.string()));
    g.key(kF12);
    g.key(kF12);  // within the same second
    const std::string name = screenshotName(g.h.clock.localNow());
    ASSERT_TRUE(fs::exists(folder / name));
    ASSERT_TRUE(fs::exists(folder / (name.substr(0, name.size() - 4) + "-2.png")));
    std::ifstream in(folder / name, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(samePixels(decodePng(png), g.frame()));

    // A folder that cannot be made: the error box says so.
    std::ofstream(g.h.data.dir() + "file") << "x";
    g.comforts().setScreenshotSink(std::make_unique<TPictureFolder>(g.h.data.dir() + "file/x"));
    g.key(kF12);
    EXPECT_TRUE(g.h.errorText().starts_with("スクリーンショットを保存できませんでした: "))
        << g.h.errorText();
}

TEST(GameKeys, TheTable) {
    const struct {
        TKey key;
        TShiftState shift;
        TGameKey action;
    } cases[] = {
        {vkReturn, 0, TGameKey::Advance},        {vkSpace, 0, TGameKey::Advance},
        {vkReturn, ssAlt, TGameKey::FullScreen}, {kF11, 0, TGameKey::FullScreen},
        {kF5, 0, TGameKey::QuickSave},           {kF9, 0, TGameKey::QuickLoad},
        {kF12, 0, TGameKey::Screenshot},         {vkTab, 0, TGameKey::Hotspots},
        {vkEscape, 0, TGameKey::Close},          {kF5, ssCtrl, TGameKey::None},
        {vkSpace, ssShift, TGameKey::None},      {'A', 0, TGameKey::None},
    };
    for (const auto& c : cases) EXPECT_EQ(gameKeyOf(c.key, c.shift), c.action) << c.key;
}

TEST(GameKeys, ReadOnSwitchTheScreenAndWorkTheSlotDialogUnlessACodeBoxHasTheFocus) {
    TComfortGame g;
    g.spoken(10, 0, 11);
    g.spoken(11, 0);
    g.h.enter(10);
    ASSERT_TRUE(g.runUntilPhase(phTyping));
    g.key(vkSpace);  // as a click: the text shows whole
    EXPECT_EQ(g.h.phase(), phShowAll);
    ASSERT_TRUE(g.runUntilPhase(phWaitClick));
    g.key(vkReturn);  // and reads on
    EXPECT_EQ(g.h.page(), 11);
    ASSERT_TRUE(g.h.settle(5000));
    const int verb = g.in().verb;
    g.key(vkReturn);  // in free play it does not act on the scene
    EXPECT_EQ(g.h.page(), 11);
    EXPECT_EQ(g.in().verb, verb);

    g.key(vkReturn, ssAlt);
    EXPECT_EQ(g.w().display.fullScreen, 1);
    g.key(kF11);
    EXPECT_EQ(g.w().display.fullScreen, 0);

    TSaveD& dialog = g.h.game->SaveD;
    ASSERT_TRUE(g.h.app.chooseMenuItem(g.w().save));
    g.key('2');
    EXPECT_EQ(g.h.errorText(), "データ２にセーブします。よろしいですか？");
    g.h.app.answerBox(TModalResult::Cancel);
    g.key(vkEscape);
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(g.w().gameState.slotMode(), 0);

    // A code box with the focus takes every key.
    g.w().Edit1.show();
    g.w().Edit1.setFocus();
    g.key(kF5);
    g.key(vkTab, 0, true, false);
    EXPECT_FALSE(fs::exists(g.h.data.dir() + "save/saveq.cnt"));
    EXPECT_FALSE(g.comforts().hotspotsShown());
    g.w().Edit1.hide();
    g.key(kF5);
    EXPECT_TRUE(fs::exists(g.h.data.dir() + "save/saveq.cnt"));
}

}  // namespace
}  // namespace kiri
