// The slot dialog in the running game: saving and loading through the menus, the
// title's "続きから", the hub page a load resumes at, the ways a slot operation
// ends without one, the times a slot takes no click, a save that fails, and saves
// left in a data folder that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/phases.h"
#include "platform/text_encoding.h"
#include "save/file_size_limit.h"
#include "save/save_slots.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

constexpr int kStudyPage = 100;     // room 2, the study: its hub depends on item 2
constexpr int kBasementPage = 200;  // room 12, the basement: its hub depends on flag 18
constexpr int kNamelessPage = 300;  // room 25, which has no name and no hub

struct TSlotGame : test::TGameHarness {
    TSlotGame() {
        story.page(kStudyPage).room = 2;
        story.page(kBasementPage).room = 12;
        story.page(kNamelessPage).room = 25;
    }
    TSaveD& dialog() { return game->SaveD; }
    TGameState& gs() { return w().gameState; }

    // A new game's play layout, in free play on `page`.
    void playAt(int page) {
        if (!game) start();
        enter(page);
        ASSERT_TRUE(settle());
        ASSERT_EQ(phase(), phIdle);
    }
    void choose(TMenuItem& item) { ASSERT_TRUE(app.chooseMenuItem(item)) << item.name(); }
    void answer(const std::string& question, TModalResult result) {
        ASSERT_EQ(errorText(), question);
        ASSERT_TRUE(app.answerBox(result));
        settle();
    }
    void save(int slot) {
        choose(w().save);
        ASSERT_TRUE(dialog().visible());
        dialog().slotClick(slot);
        answer(saveQuestion(slot), TModalResult::Yes);
    }
    void load(int slot) {
        choose(w().load);
        ASSERT_TRUE(dialog().visible());
        dialog().slotClick(slot);
        answer(loadQuestion(slot), TModalResult::Yes);
    }
    static std::string digit(int slot) {
        return std::string("１２３").substr(static_cast<std::size_t>(slot - 1) * 3, 3);
    }
    static std::string saveQuestion(int slot) {
        return "データ" + digit(slot) + "にセーブします。よろしいですか？";
    }
    static std::string loadQuestion(int slot) {
        return "データ" + digit(slot) + "をロードします。よろしいですか？";
    }
    std::string saveDir() { return data.dir() + "save/"; }
};

TEST(SlotDialog, IsASmallWindowOfItsOwn) {
    TSlotGame g;
    g.start();
    TSaveD& d = g.dialog();
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(d.caption(), "SAVE&LOAD");
    EXPECT_EQ(d.clientWidth(), 421);
    EXPECT_EQ(d.clientHeight(), 122);
    EXPECT_EQ(d.formStyle(), TFormStyle::StayOnTop);
    EXPECT_EQ(d.position(), TPosition::ScreenCenter);
    EXPECT_EQ(d.borderIcons(), biSystemMenu);
    EXPECT_EQ(d.saveDir(), g.saveDir());
    const struct {
        TLabel& label;
        TRect bounds;
        const char* caption;
    } labels[] = {
        {d.Label4, {24, 16, 105, 31}, "データ１："},
        {d.Label5, {24, 48, 105, 63}, "データ２："},
        {d.Label6, {24, 80, 105, 95}, "データ３："},
        {d.Label1, {104, 16, 393, 41}, "データがありません"},
        {d.Label2, {104, 48, 393, 73}, "データがありません"},
        {d.Label3, {104, 80, 393, 105}, "データがありません"},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(l.label.boundsRect(), l.bounds) << l.label.name();
        EXPECT_EQ(l.label.caption(), l.caption);
        EXPECT_EQ(l.label.font().name, "ＭＳ ゴシック");
        EXPECT_EQ(l.label.font().height, 15);
        EXPECT_TRUE(l.label.font().bold);
    }
}

TEST(SlotDialog, ShowsTheHoveredSlotInPink) {
    TSlotGame g;
    g.start();
    TSaveD& d = g.dialog();
    TLabel* captions[] = {&d.Label1, &d.Label2, &d.Label3};
    const struct {
        int slot;  // 0: the rest of the dialog
    } moves[] = {{2}, {1}, {0}, {3}};
    for (const auto& m : moves) {
        if (m.slot > 0)
            d.slotMouseMove(m.slot);
        else
            d.FormMouseMove();
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(captions[s - 1]->color(), s == m.slot ? TSaveD::kHoverColor : clBtnFace)
                << "slot " << s << " after a move to " << m.slot;
    }
}

TEST(SlotDialog, SavesAndLoadsDuringPlay) {
    TSlotGame g;
    g.playAt(kStudyPage);
    g.gs().flag(5) = 2;
    g.gs().flag(18) = 1;
    g.gs().item(2) = 1;
    g.gs().item(7) = 1;
    g.save(2);
    EXPECT_FALSE(g.dialog().visible());
    EXPECT_EQ(g.gs().slotMode(), 0);
    EXPECT_TRUE(std::filesystem::exists(g.saveDir() + "save2.cnt"));
    const std::string caption = g.dialog().Label2.caption();
    EXPECT_EQ(caption.rfind("2005/03/14 PM03:", 0), 0u) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 8), "/ 書斎");
    EXPECT_EQ(g.dialog().slots().labels()[1], caption);

    // Play on somewhere else, then load.
    g.gs().flag(5) = 0;
    g.gs().flag(3) = 1;
    g.gs().item(7) = 0;
    g.gs().item(9) = 1;
    g.playAt(kBasementPage);
    g.load(2);
    EXPECT_EQ(g.gs().flag(5), 2);
    EXPECT_EQ(g.gs().flag(3), 0);
    EXPECT_EQ(g.gs().item(7), 1);
    EXPECT_EQ(g.gs().item(9), 0);
    EXPECT_TRUE(g.w().inv[6]->visible());
    EXPECT_FALSE(g.w().inv[8]->visible());
    // The study with the knife held resumes at its hub, with the music of play.
    EXPECT_EQ(g.page(), 68);
    EXPECT_EQ(g.gs().slotMode(), 0);
    EXPECT_EQ(g.phase(), phIdle);
    EXPECT_EQ(g.w().MediaPlayer1.FileName, g.data.dir() + "bgm2.mid");
    EXPECT_FALSE(g.dialog().visible());
}

TEST(SlotDialog, ResumesTheBasementAtTheHubTheFlagChooses) {
    for (const auto& [flag18, hub] : {std::pair{1, 442}, std::pair{0, 441}}) {
        SCOPED_TRACE(flag18);
        TSlotGame g;
        g.playAt(kBasementPage);
        g.gs().flag(18) = flag18;
        g.save(1);
        g.playAt(kStudyPage);
        g.load(1);
        EXPECT_EQ(g.page(), hub);
        EXPECT_EQ(g.gs().flag(18), flag18);
    }
}

TEST(SlotDialog, ALoadSetsTheKnifeHintAndLeavesTheClothes) {
    TSlotGame g;
    g.playAt(kNamelessPage);
    g.gs().item(2) = 1;  // the knife, not sharpened yet
    g.save(3);
    g.gs().flag(2) = 1;
    g.w().inv[1]->hint = "ナイフ";
    g.w().inv[17]->show();  // item 18, the clothes: a save does not keep it
    g.load(3);
    EXPECT_EQ(g.w().inv[1]->hint, "刃こぼれしているナイフ");
    EXPECT_TRUE(g.w().inv[1]->visible());
    EXPECT_TRUE(g.w().inv[17]->visible());
    // A room without a hub stays on the page saved.
    EXPECT_EQ(g.page(), kNamelessPage);
}

TEST(SlotDialog, ARoomWithoutANameKeepsTheNameOfTheLastNamedRoom) {
    TSlotGame g;
    const auto roomOf = [&](int slot) {
        const std::string caption = g.dialog().slots().labels()[static_cast<std::size_t>(slot - 1)];
        return caption.substr(caption.find("/ ") + 2);
    };
    g.playAt(kNamelessPage);
    g.save(1);
    EXPECT_EQ(roomOf(1), "");
    g.playAt(kStudyPage);
    g.save(2);
    g.playAt(kNamelessPage);
    g.save(3);
    EXPECT_EQ(roomOf(3), "書斎");
}

TEST(SlotDialog, LoadsFromTheTitle) {
    TSlotGame g;
    TSaveSlots slots(g.saveDir());
    TSavedValues values{};
    values[kSavedLineCount - 1] = kStudyPage;
    slots.save(1, values, "saved before");
    g.startAtTitle();
    ASSERT_EQ(g.phase(), phTitle);
    EXPECT_EQ(g.dialog().Label1.caption(), "saved before");
    ASSERT_TRUE(g.w().openl2.visible());
    g.click(g.w().openl2);
    ASSERT_TRUE(g.dialog().visible());
    g.dialog().slotClick(1);
    g.answer(TSlotGame::loadQuestion(1), TModalResult::Yes);
    EXPECT_EQ(g.w().playLayout, 1);
    EXPECT_TRUE(g.w().Image1.visible());
    EXPECT_FALSE(g.w().Image2.visible());
    EXPECT_FALSE(g.w().openl1.visible());
    EXPECT_EQ(g.page(), 41);
}

TEST(SlotDialog, ADamagedSlotFileChangesNothing) {
    TSlotGame g;
    g.playAt(kStudyPage);
    g.gs().flag(4) = 1;
    std::filesystem::create_directories(g.saveDir());
    std::string bytes;
    for (int i = 0; i < 41; ++i) bytes += "\xE6\r\n";
    std::ofstream(g.saveDir() + "save1.cnt", std::ios::binary) << bytes;
    const TGameState before = g.gs();
    const int layout = g.w().playLayout;
    g.choose(g.w().load);
    g.dialog().slotClick(1);
    g.answer(TSlotGame::loadQuestion(1), TModalResult::Yes);
    EXPECT_NE(g.errorText().find("41 行あります"), std::string::npos) << g.errorText();
    EXPECT_EQ(g.gs().values, before.values);
    EXPECT_EQ(g.w().playLayout, layout);
    EXPECT_TRUE(g.dialog().visible());
}

TEST(SlotDialog, EndsTheSlotOperationWithoutAChoice) {
    TSlotGame g;
    g.playAt(kStudyPage);
    // The close box, in either mode.
    for (TMenuItem* item : {&g.w().save, &g.w().load}) {
        g.choose(*item);
        g.dialog().close();
        EXPECT_FALSE(g.dialog().visible());
        EXPECT_EQ(g.gs().slotMode(), 0);
    }
    // A page entered later is not taken for the end of a load, nor one entered
    // while the dialog waits for a slot to load.
    g.playAt(kBasementPage);
    EXPECT_EQ(g.page(), kBasementPage);
    g.choose(g.w().load);
    g.playAt(kStudyPage);
    EXPECT_EQ(g.page(), kStudyPage);
    EXPECT_EQ(g.w().MediaPlayer1.FileName, "");

    // Cancel leaves the dialog open and writes nothing; an empty slot asks nothing.
    g.choose(g.w().save);
    g.dialog().slotClick(1);
    g.answer(TSlotGame::saveQuestion(1), TModalResult::Cancel);
    EXPECT_TRUE(g.dialog().visible());
    EXPECT_EQ(g.gs().slotMode(), 1);
    EXPECT_FALSE(std::filesystem::exists(g.saveDir() + "save1.cnt"));
    g.choose(g.w().load);
    g.dialog().slotClick(1);
    EXPECT_EQ(g.app.openBox(), nullptr);
}

TEST(SlotDialog, SaysWhatIsWrongWithADamagedIndex) {
    TSlotGame g;
    std::filesystem::create_directories(g.saveDir());
    std::ofstream(g.saveDir() + "savesys.cnt", std::ios::binary)
        << utf8ToCp932("2005/03/14 PM01:05:09/ 書斎") << "\r\n\x82";
    g.start();
    EXPECT_EQ(g.dialog().Label1.caption(), "2005/03/14 PM01:05:09/ 書斎");
    EXPECT_EQ(g.dialog().Label2.caption(), "");
    EXPECT_NE(g.errorText().find("2 行目"), std::string::npos) << g.errorText();
}

TEST(SlotDialog, TheEndingClosesItAndASlotTakesClicksOnlyInFreePlay) {
    TSlotGame g;
    g.story.page(kEndingPage);
    g.data.write("c1.dat", test::packFile({test::bmpFile(320, 480, clRed)}));
    g.data.write("M1.bmp", test::bmpFile(320, 480, clGreen));
    g.playAt(kStudyPage);
    g.save(1);
    const std::string saved = g.dialog().Label1.caption();
    const auto expectRefused = [&] {
        for (auto open : {&TSaveD::openForSaving, &TSaveD::openForLoading}) {
            (g.dialog().*open)();
            g.dialog().slotClick(1);
            EXPECT_EQ(g.app.openBox(), nullptr) << g.errorText();
        }
        EXPECT_EQ(g.dialog().Label1.caption(), saved);
    };

    // Left open for saving while a page plays: the slots wait for free play.
    g.choose(g.w().save);
    g.enter(kBasementPage);
    ASSERT_TRUE(isPageStep(g.phase()));
    expectRefused();

    // Left open through the last click: the ending closes it.
    g.playAt(kStudyPage);
    g.choose(g.w().save);
    g.enter(kEndingPage);
    ASSERT_EQ(g.phase(), phEnding);
    EXPECT_FALSE(g.dialog().visible());
    EXPECT_EQ(g.gs().slotMode(), 0);
    expectRefused();
    EXPECT_EQ(g.dialog().slots().load(1)[kSavedLineCount - 1], kStudyPage);
}

TEST(SlotDialog, AFailedSaveLeavesTheDialogOpenAndTheOldSave) {
    TSlotGame g;
    TSaveSlots before(g.saveDir());
    TSavedValues values{};
    values[kSavedLineCount - 1] = kStudyPage;
    before.save(1, values, "saved before");
    // Long captions in the other slots make the index bigger than a slot file.
    before.save(2, values, std::string(120, 'x'));
    before.save(3, values, std::string(120, 'x'));
    const std::string slotFile = before.slotFile(1);
    const auto bytesOf = [](const std::string& fileName) {
        std::ifstream in(fileName, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::string oldSave = bytesOf(slotFile);
    g.playAt(kBasementPage);
    g.choose(g.w().save);
    g.dialog().slotClick(1);
    {
        // A nearly full disk: room for the slot file, not for the index.
        test::TFileSizeLimit limit(200);
        g.answer(TSlotGame::saveQuestion(1), TModalResult::Yes);
    }
    EXPECT_EQ(g.errorText(),
              "セーブできませんでした: ファイル " + g.saveDir() + "savesys.cnt を作成できません");
    EXPECT_TRUE(g.dialog().visible());
    EXPECT_EQ(g.gs().slotMode(), 1);
    EXPECT_EQ(g.dialog().Label1.caption(), "saved before");
    EXPECT_EQ(bytesOf(slotFile), oldSave);
}

// Runs `body` as a player who may not write the data folder's save folder, which
// is read-only. Root writes it all the same, so for root `body` runs in a child
// process as the user nobody; its failures show in its output and fail the test.
void withoutWriteAccess(const std::string& folder, const std::function<void()>& body) {
    namespace fs = std::filesystem;
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() != 0) {
        body();
    } else if (const pid_t child = ::fork(); child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        body();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    } else {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // 2: the child could not become nobody.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the game run as nobody failed";
    }
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
}

TEST(SlotDialog, LoadsSavesLeftInADataFolderThatCannotBeWritten) {
    TSlotGame g;
    TSaveSlots before(g.saveDir());
    TSavedValues values{};
    values[kSavedLineCount - 1] = kStudyPage;
    before.save(1, values, "saved before");
    const std::string userHome = g.data.dir() + "xdg";
    withoutWriteAccess(g.saveDir(), [&] {
        const char* old = std::getenv("XDG_DATA_HOME");
        const std::string keep = old != nullptr ? old : "";
        ::setenv("XDG_DATA_HOME", userHome.c_str(), 1);
        g.startAtTitle();
        EXPECT_EQ(g.dialog().saveDir(), userHome + "/kirimiya/");
        EXPECT_EQ(g.dialog().Label1.caption(), "saved before");
        g.click(g.w().openl2);
        g.dialog().slotClick(1);
        g.answer(TSlotGame::loadQuestion(1), TModalResult::Yes);
        EXPECT_EQ(g.page(), 41);
        if (old != nullptr)
            ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    });
}

}  // namespace
}  // namespace kiri
