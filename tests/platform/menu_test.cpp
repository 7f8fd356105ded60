/*
 * Drives a menu bar with simulated mouse and key events and checks which items run their handlers.
 * The fixture attaches a small menu to the harness form; its handlers append the sender's name to
 * one list, and the tests read that list together with the menu tracker's active state. Click
 * points come from laying out the menu as it stands at that moment, so a popup has to be open
 * before one of its items can be located. Choosing by mouse, by key and by direct call are
 * covered, as is what happens when the form's menu is swapped.
 */
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/menu_layout.h"
#include "platform/mnemonic.h"
#include "platform/toolkit_harness.h"

namespace kiri {
namespace {

using test::TToolkitHarness;

TPoint centre(const TRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A menu shaped like the game's, whose handlers log the item's name.
struct TMenuFixture : TToolkitHarness {
    TMainMenu menu{"MainMenu1"};
    TMainMenu empty{"MainMenu2"};
    std::vector<std::string> chosen;

    TMenuFixture() {
        // Captures this, so the handlers write into this very fixture; it must stay where it was
        // built.
        auto log = [this](TComponent& sender) { chosen.push_back(sender.name()); };
        TMenuItem& file = menu.add("File1", "ﾌｧｲﾙ(&F)");
        file.add("Exit1", "終了(&X)", log);
        TMenuItem& sys = menu.add("sys", "ｼｽﾃﾑ(&C)");
        sys.add("save", "ｾｰﾌﾞ(&S)", log);
        sys.add("load", "ﾛｰﾄﾞ(&L)", log).setEnabled(false);
        sys.add("N1", "-");
        TMenuItem& screen = sys.add("D1", "画面(&D)");
        screen.add("B1", "ﾌﾙｽｸﾘｰﾝ表示(&F)", log);
        screen.add("WindowW1", "Windows表示(&W)", log).setEnabled(false);
        form.setMenu(&menu);
    }

    // Lays the bar out afresh and returns the rectangle in frame coordinates. An unknown name
    // fails the test but does not stop it, and a default rectangle comes back.
    TRect barItem(const std::string& name) const {
        for (const TMenuSlot& slot : layoutMenuBar(menu, form.frameWidth())) {
            if (slot.item->name() == name) return slot.rect;
        }
        ADD_FAILURE() << "no bar item " << name;
        return {};
    }
    // Searches only the popups along the tracker's current path, so the items of D1 are found only
    // after D1 itself has been opened.
    TRect openItem(const std::string& name) const {
        for (const auto& layout : layoutOpenMenus(form, app.menuTracker().path())) {
            for (const TMenuSlot& slot : layout.slots) {
                if (slot.item->name() == name) return slot.rect;
            }
        }
        ADD_FAILURE() << "item " << name << " is not showing";
        return {};
    }
    // Unlike the harness's click, adds no menu bar height: y counts from the top of the frame, so
    // small values land on the bar when there is one.
    void frameClick(TPoint p) {
        send(TInputKind::MouseDown, p.x, p.y);
        send(TInputKind::MouseUp, p.x, p.y);
    }
    void frameMove(TPoint p) { send(TInputKind::MouseMove, p.x, p.y); }
};

TEST(Menu, MnemonicsAreMarkedAndUnderlined) {
    const TMnemonicText t = parseMnemonic("ﾌｧｲﾙ(&F)");
    EXPECT_EQ(t.text, "ﾌｧｲﾙ(F)");
    // The marks are byte offsets: four kana of three bytes each and the bracket put F at 13 to 14.
    EXPECT_EQ(t.text.substr(t.markStart, t.markEnd - t.markStart), "F");
    EXPECT_EQ(t.key, U'F');
    EXPECT_EQ(parseMnemonic("SAVE&&LOAD").text, "SAVE&LOAD");
    EXPECT_EQ(parseMnemonic("SAVE&&LOAD").key, 0u);
    EXPECT_EQ(parseMnemonic("&x").key, U'X');
    EXPECT_EQ(parseMnemonic("BGM ON").key, 0u);
}

TEST(Menu, TheBarAddsToTheWindowAndAnEmptyMenuRemovesIt) {
    TMenuFixture f;
    EXPECT_EQ(f.form.menuBarHeight(), kMenuBarHeight);
    EXPECT_EQ(f.form.frameHeight(), 480 + kMenuBarHeight);
    EXPECT_EQ(f.form.clientHeight(), 480);
    f.form.setMenu(&f.empty);
    EXPECT_EQ(f.form.frameHeight(), 480);

    // Frame coordinates follow: the same client point lies 20 pixels higher.
    TImage image(f.form, "Image1");
    image.setBounds(0, 0, 10, 10);
    int clicks = 0;
    image.onClick = [&](TComponent&) { ++clicks; };
    f.frameClick({5, 5});
    EXPECT_EQ(clicks, 1);
    f.runFor(1000);
    f.form.setMenu(&f.menu);
    f.frameClick({5, 5});  // now on the bar
    EXPECT_EQ(clicks, 1);
}

TEST(Menu, ChosenWithTheMouse) {
    TMenuFixture f;
    f.frameClick(centre(f.barItem("sys")));
    ASSERT_TRUE(f.app.menuTracker().active());
    f.frameClick(centre(f.openItem("save")));
    EXPECT_EQ(f.chosen, (std::vector<std::string>{"save"}));
    EXPECT_FALSE(f.app.menuTracker().active());

    // Down a submenu: hovering its parent opens it.
    f.frameClick(centre(f.barItem("sys")));
    // Must come before B1 is looked up, since the submenu has no layout until it is open.
    f.frameMove(centre(f.openItem("D1")));
    f.frameClick(centre(f.openItem("B1")));
    EXPECT_EQ(f.chosen, (std::vector<std::string>{"save", "B1"}));
}

TEST(Menu, PressOnTheBarDragAndReleaseOnAnItem) {
    TMenuFixture f;
    f.send(TInputKind::MouseDown, centre(f.barItem("File1")).x, centre(f.barItem("File1")).y);
    // Looked up between press and release: the press alone has to open the popup.
    const TPoint exit = centre(f.openItem("Exit1"));
    f.send(TInputKind::MouseMove, exit.x, exit.y);
    f.send(TInputKind::MouseUp, exit.x, exit.y);
    EXPECT_EQ(f.chosen, (std::vector<std::string>{"Exit1"}));
}

TEST(Menu, DisabledItemsAndSeparatorsCannotBeChosen) {
    TMenuFixture f;
    f.frameClick(centre(f.barItem("sys")));
    f.frameClick(centre(f.openItem("load")));
    // Can be located only because the click on load left the popup open.
    f.frameClick(centre(f.openItem("N1")));
    EXPECT_TRUE(f.app.menuTracker().active());  // still open, nothing chosen
    f.frameMove(centre(f.openItem("D1")));
    f.frameClick(centre(f.openItem("WindowW1")));
    EXPECT_TRUE(f.chosen.empty());

    // chooseMenuItem is called directly here, so these checks show that the refusal does not
    // depend on clicks in a popup.
    TMenuItem& windowW1 = *f.menu.findItem("WindowW1");
    EXPECT_FALSE(f.app.chooseMenuItem(windowW1));
    f.menu.findItem("D1")->setEnabled(false);  // a disabled parent shuts its children
    EXPECT_FALSE(f.app.chooseMenuItem(*f.menu.findItem("B1")));
    EXPECT_FALSE(f.app.chooseMenuItem(*f.menu.findItem("N1")));
    EXPECT_TRUE(f.app.chooseMenuItem(*f.menu.findItem("save")));
    EXPECT_EQ(f.chosen, (std::vector<std::string>{"save"}));
}

TEST(Menu, APressOutsideClosesTheMenuAndGoesNoFurther) {
    TMenuFixture f;
    TImage image(f.form, "Image1");
    // Covers the whole client area, so a press that got past the menu would be counted.
    image.setBounds(0, 0, 640, 480);
    int clicks = 0;
    image.onClick = [&](TComponent&) { ++clicks; };
    f.frameClick(centre(f.barItem("File1")));
    f.click(600, 400);
    EXPECT_FALSE(f.app.menuTracker().active());
    EXPECT_EQ(clicks, 0);
    f.runFor(1000);
    f.click(600, 400);
    EXPECT_EQ(clicks, 1);
}

TEST(Menu, ChosenWithTheKeyboard) {
    struct TCase {
        const char* what;
        std::vector<std::pair<TKey, TShiftState>> keys;
        std::vector<std::string> expected;
    };
    // Opening sys by Alt+C puts the highlight on save. Up from there wraps to D1, the first Enter
    // opens its submenu on B1 and the second chooses it. In the mnemonic case D then F, the F
    // means B1 and not File1, because the innermost popup gets the letter.
    const std::vector<TCase> cases = {
        {"Alt+F, Enter", {{'F', ssAlt}, {vkReturn, 0}}, {"Exit1"}},
        {"Alt+C, mnemonic S", {{'C', ssAlt}, {'S', 0}}, {"save"}},
        {"Alt+C, down to the disabled load, Enter", {{'C', ssAlt}, {vkDown, 0}, {vkReturn, 0}}, {}},
        {"Alt+C, mnemonic of the disabled load", {{'C', ssAlt}, {'L', 0}, {vkReturn, 0}}, {}},
        // save, load, (separator skipped) D1: Right opens it, Enter takes B1
        {"into the submenu",
         {{'C', ssAlt}, {vkDown, 0}, {vkDown, 0}, {vkRight, 0}, {vkReturn, 0}},
         {"B1"}},
        {"up wraps to the last item, Enter opens it",
         {{'C', ssAlt}, {vkUp, 0}, {vkReturn, 0}, {vkReturn, 0}},
         {"B1"}},
        {"mnemonics lead down a submenu", {{'C', ssAlt}, {'D', 0}, {'F', 0}}, {"B1"}},
        {"Right on a plain item moves to the next menu",
         {{'F', ssAlt}, {vkRight, 0}, {vkReturn, 0}},
         {"save"}},
        {"Left from the first menu wraps to the last",
         {{'F', ssAlt}, {vkLeft, 0}, {'S', 0}},
         {"save"}},
        {"Escape closes", {{'F', ssAlt}, {vkEscape, 0}, {vkReturn, 0}}, {}},
        {"Alt with a letter no menu has", {{'Q', ssAlt}, {vkReturn, 0}}, {}},
    };
    for (const TCase& c : cases) {
        TMenuFixture f;
        for (const auto& [key, shift] : c.keys) f.key(key, shift);
        EXPECT_EQ(f.chosen, c.expected) << c.what;
    }
}

TEST(Menu, NoMenuKeysWhileTheBarIsGone) {
    TMenuFixture f;
    f.form.setMenu(&f.empty);
    f.key('F', ssAlt);
    EXPECT_FALSE(f.app.menuTracker().active());
}

TEST(Menu, SwappingTheMenuClosesAnOpenOne) {
    TMenuFixture f;
    f.key('C', ssAlt);
    ASSERT_TRUE(f.app.menuTracker().active());
    f.form.setMenu(&f.empty);
    EXPECT_FALSE(f.app.menuTracker().active());
    f.form.setMenu(&f.menu);
    // Had the old popup come back with the menu, this Enter would choose save.
    f.key(vkReturn);
    EXPECT_TRUE(f.chosen.empty());
}

}  // namespace
}  // namespace kiri
