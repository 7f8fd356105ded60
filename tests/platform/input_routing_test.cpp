/*
 * Checks which control receives mouse, wheel and key events, in what order and with which
 * coordinates. The tests place controls on the harness's form, send input and compare the recorded
 * handler calls with the expected list. Mouse events follow position, stacking order and capture,
 * and arrive relative to the receiving control; keys follow the active form and its focus. Time
 * passes through runFor, which decides whether two clicks form a pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/toolkit_harness.h"

namespace kiri {
namespace {

using test::TToolkitHarness;

// Records every mouse event a target gets, as "name event x,y".
struct TMouseLog {
    std::vector<std::string> lines;

    // The handlers keep a pointer to this log, so it must stay in place while events arrive. A
    // test that assigns its own handler afterwards replaces the recording one.
    void watch(TMouseTarget& target) {
        target.onClick = [this](TComponent& s) { lines.push_back(s.name() + " click"); };
        target.onDblClick = [this](TComponent& s) { lines.push_back(s.name() + " dblclick"); };
        target.onMouseDown = [this](TComponent& s, TMouseButton, TShiftState shift, int x, int y) {
            lines.push_back(s.name() + " down " + std::to_string(x) + "," + std::to_string(y) +
                            ((shift & ssDouble) ? " double" : ""));
        };
        target.onMouseMove = [this](TComponent& s, TShiftState, int x, int y) {
            lines.push_back(s.name() + " move " + std::to_string(x) + "," + std::to_string(y));
        };
        target.onMouseUp = [this](TComponent& s, TMouseButton, TShiftState, int x, int y) {
            lines.push_back(s.name() + " up " + std::to_string(x) + "," + std::to_string(y));
        };
    }
};

TEST(InputRouting, TheTopMostVisibleEnabledControlGetsTheMouse) {
    TToolkitHarness h;
    TImage below(h.form, "below");
    below.setBounds(0, 0, 100, 100);
    TImage above(h.form, "above");
    above.setBounds(50, 50, 100, 100);
    TMouseLog log;
    log.watch(below);
    log.watch(above);
    log.watch(h.form);

    h.click(60, 60);
    // The long wait keeps the next click at the same place from counting as the second half of a
    // double click.
    h.runFor(1000);
    below.bringToFront();
    h.click(60, 60);
    h.runFor(1000);
    below.hide();
    h.click(60, 60);
    h.runFor(1000);
    above.setEnabled(false);  // a disabled control lets the mouse through
    h.click(60, 60);

    // The click is reported before the up event. The point 60,60 becomes 10,10 in the upper image,
    // which starts at 50,50, and stays 60,60 in the lower image and the form, which gets the last
    // click once both images are out of the way.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"above down 10,10", "above click", "above up 10,10",
                                        "below down 60,60", "below click", "below up 60,60",
                                        "above down 10,10", "above click", "above up 10,10",
                                        "Main down 60,60", "Main click", "Main up 60,60"}));
}

TEST(InputRouting, EditBoxesLieAboveGraphicControlsWhateverTheirOrder) {
    TToolkitHarness h;
    TEdit edit(h.form, "Edit1");
    edit.setBounds(0, 0, 100, 20);
    TImage image(h.form, "Image1");
    image.setBounds(0, 0, 200, 200);
    // The edit was created first and would lie underneath if creation order alone decided.
    // paintOrder runs from back to front, so the edit comes last there.
    EXPECT_EQ(h.form.controlAt({10, 10}), &edit);
    EXPECT_EQ(h.form.paintOrder(), (std::vector<TControl*>{&image, &edit}));
}

TEST(InputRouting, APressCapturesTheMouseUntilTheRelease) {
    TToolkitHarness h;
    TImage icon(h.form, "icon");
    icon.setBounds(500, 240, 32, 32);
    TImage scene(h.form, "scene");
    scene.setBounds(8, 8, 480, 360);
    TMouseLog log;
    log.watch(icon);
    log.watch(scene);

    // Captured coordinates stay relative to the icon at 500,240 and may turn negative: 100 - 500 =
    // -400 and 50 - 240 = -190. After the release the same point is counted from the scene at 8,8
    // and gives 92,42.
    h.press(510, 250);
    h.move(100, 50);  // over the scene, still the icon's
    h.release(100, 50);
    h.move(100, 50);  // released: now the scene's

    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"icon down 10,10", "icon move -400,-190",
                                        "icon up -400,-190",  // outside the icon: no click
                                        "scene move 92,42"}));
}

TEST(InputRouting, ATransparentLabelStillReceivesTheMouse) {
    TToolkitHarness h;
    TImage image(h.form, "image");
    image.setBounds(0, 0, 640, 480);
    TLabel label(h.form, "strip");
    label.setAutoSize(false);
    label.setTransparent(true);
    // The strip is 17 pixels high, so y = 5 falls on it and y = 30 falls on the image beneath.
    label.setBounds(0, 0, 641, 17);
    TMouseLog log;
    log.watch(image);
    log.watch(label);
    h.move(300, 5);
    h.move(300, 30);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"strip move 300,5", "image move 300,30"}));
}

TEST(InputRouting, DoubleClicks) {
    // The rows set the distance limit, since an offset of 2 pixels pairs and 3 does not. In time,
    // 200 ms pairs and 501 ms does not. In a pair the second press reports dblclick before its
    // down event, which carries the double flag, and its release brings no further click.
    struct TCase {
        const char* what;
        int secondX;
        double gapMs;
        std::vector<std::string> expected;
    };
    const std::vector<TCase> cases = {
        {"quick, same place",
         10,
         200,
         {"a down 10,10", "a click", "a up 10,10", "a dblclick", "a down 10,10 double",
          "a up 10,10"}},
        {"two pixels off",
         12,
         200,
         {"a down 10,10", "a click", "a up 10,10", "a dblclick", "a down 12,10 double",
          "a up 12,10"}},
        {"too slow",
         10,
         501,
         {"a down 10,10", "a click", "a up 10,10", "a down 10,10", "a click", "a up 10,10"}},
        {"too far",
         13,
         200,
         {"a down 10,10", "a click", "a up 10,10", "a down 13,10", "a click", "a up 13,10"}},
    };
    for (const TCase& c : cases) {
        TToolkitHarness h;
        TImage a(h.form, "a");
        a.setBounds(0, 0, 100, 100);
        TMouseLog log;
        log.watch(a);
        h.click(10, 10);
        h.runFor(c.gapMs);
        h.click(c.secondX, 10);
        EXPECT_EQ(log.lines, c.expected) << c.what;
    }
}

TEST(InputRouting, AThirdQuickClickStartsANewPair) {
    TToolkitHarness h;
    TImage a(h.form, "a");
    a.setBounds(0, 0, 100, 100);
    int clicks = 0;
    int doubles = 0;
    a.onClick = [&](TComponent&) { ++clicks; };
    a.onDblClick = [&](TComponent&) { ++doubles; };
    // Clicks 1 and 3 count as single and 2 and 4 as double, which gives two of each. If a double
    // click could itself start a pair, click 3 would be a double too.
    for (int i = 0; i < 4; ++i) {
        h.click(10, 10);
        h.runFor(100);
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 2);
}

TEST(InputRouting, AControlHiddenWhileHoldingTheMouseLetsGo) {
    TToolkitHarness h;
    TImage a(h.form, "a");
    a.setBounds(0, 0, 100, 100);
    TMouseLog log;
    log.watch(a);
    log.watch(h.form);
    // Replaces the log's down handler, so the press leaves no line. Hiding the image inside its
    // own handler ends the capture, and the release goes to the form without a click, as the form
    // never had the press.
    a.onMouseDown = [&](TComponent&, TMouseButton, TShiftState, int, int) { a.hide(); };
    h.press(10, 10);
    h.release(10, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Main up 10,10"}));
}

TEST(InputRouting, KeysGoToTheFocusedEditInThePlatformsOrder) {
    TToolkitHarness h;
    TEdit edit(h.form, "Edit1");
    edit.setBounds(10, 10, 120, 20);
    std::vector<std::string> log;
    edit.onKeyDown = [&](TComponent&, TKey& key, TShiftState) {
        log.push_back("down " + std::to_string(key));
    };
    edit.onKeyPress = [&](TComponent&, char32_t& key) {
        // Logged before the key is zeroed, so the swallowed Enter still shows up as press 13.
        log.push_back("press " + std::to_string(key));
        if (key == 13) key = 0;  // as the game's puzzles swallow Enter
    };
    edit.onKeyUp = [&](TComponent&, TKey& key, TShiftState) {
        log.push_back("up " + std::to_string(key));
    };
    h.key(vkReturn);  // no focus yet: nobody hears it
    EXPECT_TRUE(log.empty());
    h.click(20, 20);
    EXPECT_TRUE(edit.focused());
    // Typed text arrives as a character only, without down or up, while key(vkReturn) produces
    // down, press and up in that order.
    h.type("7");
    h.key(vkReturn);
    EXPECT_EQ(log, (std::vector<std::string>{"press 55", "down 13", "press 13", "up 13"}));
    EXPECT_EQ(edit.text(), "7");
}

TEST(InputRouting, EditBoxEditing) {
    TToolkitHarness h;
    TEdit edit(h.form, "Edit1");
    edit.setFocus();
    h.type("718k");
    h.key(vkBack);
    h.type("K");
    EXPECT_EQ(edit.text(), "718K");
    // Home and Delete turn 718K into 18K, and Right puts the caret behind the 1, where the
    // full-width digit goes in.
    h.key(vkHome);
    h.key(vkDelete);
    h.key(vkRight);
    h.type("１");  // full-width text goes in whole
    EXPECT_EQ(edit.text(), "1１8K");
    // The caret moves from behind the full-width digit to before it, so Back takes the plain 1.
    h.key(vkLeft);
    h.key(vkBack);
    EXPECT_EQ(edit.text(), "１8K");
    // Three characters need three Backs. The full-width digit has several bytes in UTF-8, so
    // removing single bytes would leave part of it behind.
    h.key(vkEnd);
    h.key(vkBack);
    h.key(vkBack);
    h.key(vkBack);
    h.key(vkBack);  // nothing left to take
    EXPECT_EQ(edit.text(), "");

    // A key zeroed in OnKeyDown is not handled by the box; a swallowed character
    // is not inserted.
    edit.setText("ab");
    edit.onKeyDown = [](TComponent&, TKey& key, TShiftState) {
        if (key == vkDelete) key = 0;
    };
    edit.onKeyPress = [](TComponent&, char32_t& key) {
        if (key == 'x') key = 0;
    };
    // The caret is at the start here, as the y landing before ab shows, so an unhandled Delete
    // would have removed the a.
    h.key(vkDelete);
    h.type("xy");
    EXPECT_EQ(edit.text(), "yab");
}

TEST(InputRouting, HiddenOrDisabledEditLosesTheFocus) {
    TToolkitHarness h;
    TEdit edit(h.form, "Edit1");
    edit.setFocus();
    ASSERT_TRUE(edit.focused());
    edit.hide();
    EXPECT_FALSE(edit.focused());
    // With the focus gone the text has no receiver, and the hidden box must stay empty.
    h.type("a");
    EXPECT_EQ(edit.text(), "");
    edit.show();
    edit.setFocus();
    edit.setEnabled(false);
    EXPECT_FALSE(edit.focused());
}

TEST(InputRouting, KeysGoToTheActiveWindow) {
    TToolkitHarness h;
    TForm dialog(h.app, "SaveD");
    TEdit mainEdit(h.form, "Edit1");
    TEdit dialogEdit(dialog, "Edit2");
    mainEdit.setFocus();
    dialog.show();
    dialogEdit.setFocus();
    // The event is addressed to the dialog and handed straight to the application. Both forms have
    // a focused edit, so the main one staying empty shows that focus is kept per form.
    TInputEvent e = textEvent(dialog, "a");
    h.app.deliver(e);
    EXPECT_EQ(dialogEdit.text(), "a");
    EXPECT_EQ(mainEdit.text(), "");
    dialog.hide();  // the main window takes over, with its own focused control
    EXPECT_EQ(h.app.activeForm(), &h.form);
    EXPECT_TRUE(mainEdit.focused());
}

TEST(InputRouting, TheWheelGoesUnderThePointerOrOnToTheForm) {
    TToolkitHarness h;
    TImage scene(h.form, "scene");
    scene.setBounds(10, 10, 100, 100);
    TImage plain(h.form, "plain");  // no wheel handler of its own
    plain.setBounds(200, 10, 100, 100);
    std::vector<std::string> log;
    const auto record = [&log](TComponent& s, int notches, TShiftState, int x, int y) {
        log.push_back(s.name() + " " + std::to_string(notches) + " at " + std::to_string(x) + "," +
                      std::to_string(y));
    };
    scene.onMouseWheel = record;
    h.form.onMouseWheel = record;
    const auto wheel = [&h](int x, int y, int notches) {
        // The event counts y from above the menu bar, whereas control bounds start below it, so
        // the bar's height is added. The point 20,30 then reaches the scene at 10,10 as 10,20.
        TInputEvent e = wheelEvent(h.form, x, y + h.form.menuBarHeight(), notches);
        e.time = h.clock.now();
        h.app.deliver(e);
    };
    wheel(20, 30, 1);
    // The plain image has no wheel handler, so the form gets the event in its own coordinates,
    // 250,50, and not the 50,40 it would be inside the image.
    wheel(250, 50, -2);
    h.app.confirm("?", [] {});
    wheel(20, 30, 1);  // a box takes no wheel
    EXPECT_EQ(log, (std::vector<std::string>{"scene 1 at 10,20", "Main -2 at 250,50"}));
}

TEST(InputRouting, KeysNoControlTakesGoToTheWindow) {
    TToolkitHarness h;
    TEdit edit(h.form, "Edit1");
    std::vector<std::string> log;
    h.form.onKeyDown = [&log](TComponent&, TKey& key, TShiftState shift) {
        log.push_back("down " + std::to_string(key) + ((shift & ssAlt) ? " alt" : ""));
    };
    h.form.onKeyUp = [&log](TComponent&, TKey& key, TShiftState) {
        log.push_back("up " + std::to_string(key));
    };
    // Nothing has the focus yet, so both halves of the key reach the form, with the shift state
    // passed along.
    h.key(vkReturn, ssAlt);
    edit.setFocus();
    h.key(vkF1 + 4);  // the box has the focus: every key is its own
    // Hiding the box gives up its focus, so the space key reaches the form again.
    edit.hide();
    h.key(vkSpace);
    EXPECT_EQ(log, (std::vector<std::string>{"down 13 alt", "up 13", "down 32", "up 32"}));
}

TEST(InputRouting, CursorUnderThePointer) {
    TToolkitHarness h;
    TImage scene(h.form, "scene");
    scene.setBounds(0, 0, 100, 100);
    scene.cursor = 1;
    h.move(10, 10);
    EXPECT_EQ(h.app.currentCursor(), 1);
    h.app.screen.cursor = crDrag;  // the screen's cursor wins
    EXPECT_EQ(h.app.currentCursor(), crDrag);
    h.app.screen.cursor = crDefault;
    // This point lies outside the scene, so its cursor 1 no longer applies.
    h.move(200, 200);
    EXPECT_EQ(h.app.currentCursor(), crDefault);
    // An empty custom entry shows the standard arrow.
    EXPECT_EQ(h.app.screen.imageFor(1), standardCursorImage(crArrow));
    auto arrow = std::make_shared<TCursorImage>();
    h.app.screen.setCustomCursor(1, arrow);
    // Compares shared pointers, so it must be the very object that was set. Setting nullptr
    // afterwards empties the entry and brings back the standard arrow.
    EXPECT_EQ(h.app.screen.imageFor(1), arrow);
    h.app.screen.setCustomCursor(1, nullptr);
    EXPECT_EQ(h.app.screen.imageFor(1), standardCursorImage(crArrow));
}

}  // namespace
}  // namespace kiri
