/*
 * Plays short scripts against a small set of windows and checks the exit status, the two output
 * streams and what the windows' handlers did. `TScriptFixture` wires the controls to counters and
 * captions, and its `run` feeds a script to the runner, which gives 0 on success and 1 at the
 * first line that fails. Time comes from a virtual clock that the driver shares with the
 * application. Further tests add state providers, commands and checks to the runner, and the last
 * one goes through `runHeadless`, which reads its script from a stream or a file.
 */
#include "headless/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/headless_session.h"
#include "platform/edit.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/timer.h"

namespace kiri {
namespace {

// A small game-like setup: a main window with a menu, an edit box and a label, and
// a slot dialog whose label asks a question.
struct TScriptFixture {
    // The order of the members matters: the application takes the clock, the windows take the
    // application, the controls take their window, and the runner takes the driver and both
    // streams. They are destroyed in the reverse order.
    TVirtualClock clock;
    TApplication app{clock};
    TForm mainscreen{app, "mainscreen"};
    TForm saveD{app, "SaveD"};
    TMainMenu menu{"MainMenu1"};
    TImage scene{mainscreen, "Image1"};
    TEdit edit{mainscreen, "Edit1"};
    TLabel result{mainscreen, "Label4"};
    TLabel slot{saveD, "Label2"};
    TTimer timer{mainscreen, "Timer1"};
    THeadlessDriver driver{app, clock};
    std::ostringstream out;
    std::ostringstream err;
    TScriptRunner runner{driver, out, err};
    // Counts the confirmed saves; a box answered with cancel leaves it alone.
    int saved = 0;
    int clicks = 0;

    TScriptFixture() {
        mainscreen.setClientSize(640, 480);
        mainscreen.show();
        // The dialog is laid out but not shown. It stays hidden until the `save` menu item is
        // chosen, and the failure cases rely on that.
        saveD.setClientSize(421, 122);
        TMenuItem& sys = menu.add("sys", "ｼｽﾃﾑ(&C)");
        sys.add("save", "ｾｰﾌﾞ(&S)", [this](TComponent&) { saveD.show(); });
        sys.add("load", "ﾛｰﾄﾞ(&L)").setEnabled(false);
        mainscreen.setMenu(&menu);
        scene.setBounds(8, 8, 480, 360);
        scene.onClick = [this](TComponent&) { ++clicks; };
        edit.setBounds(192, 184, 121, 18);
        // The comparison is exact, so 718k would give the error caption. The label is written only
        // when the Return key arrives.
        edit.onKeyDown = [this](TComponent&, TKey& key, TShiftState) {
            if (key == vkReturn)
                result.setCaption(edit.text() == "718K" ? "Password OK!" : "Error!");
        };
        result.setBounds(184, 216, 153, 17);
        slot.setAutoSize(false);
        slot.setBounds(104, 48, 289, 25);
        slot.onClick = [this](TComponent&) {
            // The second argument runs only when the box is answered with yes, which may be well
            // after this handler has returned.
            app.confirm("データ２にセーブします。よろしいですか？", [this] { ++saved; });
        };
        // Off here, so that time passing in a script has no side effects; the test of `until`
        // turns it on.
        timer.setEnabled(false);
    }

    int run(const std::string& script) {
        // The name given to the runner is the prefix of its messages, as in test:2: for the second
        // line.
        std::istringstream in(script);
        return runner.run(in, "test");
    }
};

// Both clicks on the scene miss the edit box and the label, which lie over it. Cancel comes before
// yes so that `saved` ends at 1 only if cancel saved nothing. In the edit box, `key shift+k` is a
// bare key press and adds no letter: the text goes 718, 718K, back to 718 and to 718K again. If it
// did add one, the box would hold 718KK.
TEST(ScriptRunner, PlaysThroughTheWindowsWithClicksKeysMenusAndBoxes) {
    TScriptFixture f;
    const int status = f.run(
        "# the player saves to slot 2\n"
        "\n"
        "click 100 100\n"
        "dblclick 300 300\n"
        "expect disabled load\n"
        "expect enabled save\n"
        "menu save\n"
        "expect visible SaveD.Label2\n"
        "clickon SaveD.Label2\n"
        "expect box データ２にセーブします。よろしいですか？\n"
        "answer cancel\n"
        "expect nobox\n"
        "clickon Label2\n"
        "answer yes\n"
        "clickon Edit1\n"
        "expect focus Edit1\n"
        "type 718\n"
        "key shift+k\n"
        "type K\n"
        "key backspace\n"
        "type K\n"
        "expect text Edit1 718K\n"
        "key enter\n"
        "expect caption Label4 Password OK!\n"
        "wait 100\n"
        "expect idle\n");
    EXPECT_EQ(status, 0) << f.err.str();
    EXPECT_EQ(f.saved, 1);
    EXPECT_EQ(f.clicks, 2);  // a click, then the click that a double click starts with
    // Nothing in this script prints, so the output stream must stay empty.
    EXPECT_EQ(f.out.str(), "");
}

TEST(ScriptRunner, FailuresNameTheLineAndStopTheRun) {
    struct TCase {
        std::string script;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"wait 10\nfly 1 2\nwait 10\n", "test:2: unknown command: fly"},
        {"expect caption Label4 done\n", "test:1: expectation failed: Label4 shows \"\""},
        {"expect visible SaveD.Label2\n", "test:1: expectation failed: SaveD.Label2 is hidden"},
        {"expect wobbly\n", "test:1: unknown check: wobbly"},
        {"menu load\n", "test:1: menu item load cannot be chosen (disabled or hidden)"},
        {"menu sys\n", "test:1: menu item sys opens a submenu"},
        {"answer yes\n", "test:1: no box is open"},
        {"click 1\n", "test:1: usage: click X Y"},
        {"click a b\n", "test:1: not a number for x: a"},
        {"click 1 b\n", "test:1: not a number for y: b"},
        {"key hyper+q\n", "test:1: unknown modifier: hyper"},
        {"clickon Nowhere.Label2\n", "test:1: no window Nowhere"},
        {"clickon SaveD.Label2\n", "test:1: SaveD.Label2 is hidden"},
        {"until 200 caption Label4 done\n", "test:1: still not so after 200 ms: Label4 shows \"\""},
        {"screenshot shot.gif\n", "test:1: a screenshot is a .bmp or .png file: shot.gif"},
    };
    for (const TCase& c : cases) {
        // A new fixture for each case, so that no window, box or error text is left from the one
        // before.
        TScriptFixture f;
        EXPECT_EQ(f.run(c.script), 1) << c.script;
        // Only the start is compared, since the runner may add more after the message.
        EXPECT_EQ(f.err.str().substr(0, c.message.size()), c.message) << f.err.str();
    }
}

TEST(ScriptRunner, UntilRunsTheLoopUntilTheCheckHolds) {
    TScriptFixture f;
    f.timer.setInterval(500);
    // The timer turns itself off after firing once, at 500 ms of virtual time, so the caption is
    // set well inside the limit of 1000.
    f.timer.onTimer = [&](TComponent&) {
        f.result.setCaption("done");
        f.timer.setEnabled(false);
    };
    f.timer.setEnabled(true);
    EXPECT_EQ(f.run("until 1000 caption Label4 done\n"), 0) << f.err.str();
    EXPECT_LT(f.clock.now(), millis(1000));  // stopped as soon as it held
}

// An exception thrown by a handler turns into an error box. It does not fail the script by itself:
// the status is 0 once the box has been checked and answered.
TEST(ScriptRunner, ErrorBoxesCanBeCheckedAndDismissed) {
    TScriptFixture f;
    f.scene.onClick = [](TComponent&) {
        throw EPlatformError("ファイル data/pic1.dat は開けません");
    };
    EXPECT_EQ(f.run("click 100 100\n"
                    "expect error ファイル data/pic1.dat は開けません\n"
                    "answer ok\n"
                    "expect nobox\n"),
              0)
        << f.err.str();
    // The box was mentioned on the error stream when it opened.
    EXPECT_NE(f.err.str().find("test:1: error box: ファイル data/pic1.dat は開けません"),
              std::string::npos);
}

TEST(ScriptRunner, StatePrintsOneLineOfJsonFromTheRegisteredProviders) {
    TScriptFixture f;
    EXPECT_EQ(f.run("state\n"), 0);
    EXPECT_EQ(f.out.str(), "{}\n");
    int phase = 19;
    // Providers return finished JSON, which is put in as it stands: the number goes without
    // quotes, and text has to pass through `jsonString` first. The keys come out in the order in
    // which they were added.
    f.runner.addStateProvider("phase", [&] { return std::to_string(phase); });
    f.runner.addStateProvider("caption", [] { return jsonString("say \"hi\"\n"); });
    // Drops the {} of the first run, as the stream would otherwise keep it in front of the new
    // lines.
    f.out.str("");
    EXPECT_EQ(f.run("state\nwait 10\nstate\n"), 0);
    EXPECT_EQ(f.out.str(),
              "{\"phase\":19,\"caption\":\"say \\\"hi\\\"\\n\"}\n"
              "{\"phase\":19,\"caption\":\"say \\\"hi\\\"\\n\"}\n");
}

TEST(ScriptRunner, TheGameCanAddCommandsAndChecks) {
    TScriptFixture f;
    int page = 0;
    // A handler gets the words after its own name, so `words.at(0)` is 16 for `goto 16`.
    f.runner.addCommand("goto",
                        [&](const TScriptLine& line) { page = std::stoi(line.words.at(0)); });
    // A check returns nothing when it holds and otherwise the reason, which the runner puts behind
    // its own prefix.
    f.runner.addCheck("page", [&](const TScriptLine& line) -> std::optional<std::string> {
        if (std::to_string(page) == line.words.at(0)) return std::nullopt;
        return "page is " + std::to_string(page);
    });
    EXPECT_EQ(f.run("goto 16\nexpect page 16\nexpect page 17\n"), 1);
    EXPECT_NE(f.err.str().find("test:3: expectation failed: page is 16"), std::string::npos);
}

// Names are read without regard to case, and letters give the code of their capital. Function keys
// count up from `vkF1`, so f12 is `vkF1 + 11`; f13 is refused, and so are two letters that are not
// a name.
TEST(ScriptRunner, KeyNames) {
    struct TCase {
        const char* name;
        TKey key;
        TShiftState shift;
    };
    const TCase cases[] = {
        {"enter", vkReturn, 0},
        {"Backspace", vkBack, 0},
        {"delete", vkDelete, 0},
        {"alt+f", 'F', ssAlt},
        {"a", 'A', 0},
        {"7", '7', 0},
        {"ctrl+shift+home", vkHome, ssCtrl | ssShift},
        {"f12", vkF1 + 11, 0},
        {"esc", vkEscape, 0},
    };
    for (const TCase& c : cases) {
        const auto [key, shift] = parseKeyName(c.name);
        EXPECT_EQ(key, c.key) << c.name;
        EXPECT_EQ(shift, c.shift) << c.name;
    }
    EXPECT_THROW(parseKeyName("f13"), EScriptError);
    EXPECT_THROW(parseKeyName("ab"), EScriptError);
}

TEST(ScriptRunner, ScreenshotsAreBmpOrPng) {
    TScriptFixture f;
    const auto dir = std::filesystem::temp_directory_path() / "kiri_script_shots";
    std::filesystem::create_directories(dir);
    const std::string bmp = (dir / "a.bmp").string();
    const std::string png = (dir / "b.png").string();
    EXPECT_EQ(f.run("screenshot " + bmp + "\nscreenshot " + png + " mainscreen\n"), 0)
        << f.err.str();
    std::ifstream a(bmp, std::ios::binary);
    std::ifstream b(png, std::ios::binary);
    // Filled with zeros, so a file that is missing or too short fails the comparison instead of
    // leaving the arrays unset.
    char magicA[2] = {};
    char magicB[4] = {};
    a.read(magicA, 2);
    b.read(magicB, 4);
    EXPECT_EQ(std::string(magicA, 2), "BM");
    // The first byte of a PNG is 0x89, so the letters start at index 1.
    EXPECT_EQ(std::string(magicB + 1, 3), "PNG");
    std::filesystem::remove_all(dir);
}

// A dash as the script name reads from the given stream, and messages then call it stdin. Status 1
// means that a line of the script failed; 2 means that it could not be started, for want of the
// data folder or the script file.
TEST(HeadlessSession, RunsAScriptFromAStreamAndChecksItsOptions) {
    const std::string data = std::filesystem::temp_directory_path().string();
    std::istringstream in("expect caption Nothing here\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runHeadless({"-", data}, in, out, err), 1);
    EXPECT_NE(err.str().find("stdin:1: no control Nothing"), std::string::npos);

    std::istringstream good("state\nexpect menubar hidden\nexpect pixel 0 0 C0C0C0\n");
    std::ostringstream out2;
    EXPECT_EQ(runHeadless({"-", data}, good, out2, err), 0) << err.str();
    EXPECT_EQ(out2.str(), "{}\n");

    std::istringstream none;
    EXPECT_EQ(runHeadless({"-", "/no/such/data"}, none, out, err), 2);
    EXPECT_EQ(runHeadless({"/no/such/script", data}, none, out, err), 2);
}

}  // namespace
}  // namespace kiri
