/*
 * Checks when a control's hint window appears, what it carries and what takes it away. Each test
 * builds a fresh fixture, moves the pointer over the hinted icon and lets a chosen number of
 * milliseconds pass with runFor. The application's onShowHint handler receives the text, a
 * permission flag and the info record by reference, so it can change or refuse the hint before the
 * window exists.
 */
#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/system_colors.h"
#include "platform/toolkit_harness.h"

namespace kiri {
namespace {

using test::TToolkitHarness;

// The harness base is built before the members, so form already exists when both images are
// created on it, and it outlives them.
struct THintFixture : TToolkitHarness {
    TImage icon{form, "inv1"};
    TImage plain{form, "Image1"};
    THintFixture() {
        icon.setBounds(512, 240, 32, 32);
        icon.hint = "カギ１";
        icon.showHint = true;
        plain.setBounds(0, 0, 100, 100);
    }
};

TEST(Hint, ShowsAfterTheHoverDelayInTheColourTheHandlerPicks) {
    THintFixture f;
    std::string seenText;
    f.app.onShowHint = [&](std::string& text, bool&, THintInfo& info) {
        seenText = text;
        EXPECT_EQ(info.control, &f.icon);
        EXPECT_EQ(info.color, clInfoBk);  // pale yellow unless the handler says otherwise
        info.color = 0xFFFFAA;
    };
    f.move(520, 250);
    // 499 and then 1 more pin the delay to 500 ms: no window one millisecond early.
    f.runFor(499);
    EXPECT_FALSE(f.app.hintWindow().has_value());
    f.runFor(1);
    ASSERT_TRUE(f.app.hintWindow().has_value());
    EXPECT_EQ(seenText, "カギ１");
    EXPECT_EQ(f.app.hintWindow()->text, "カギ１");
    EXPECT_EQ(f.app.hintWindow()->color, TColor{0xFFFFAA});
    EXPECT_EQ(f.app.hintWindow()->form, &f.form);
    const TRect r = f.app.hintWindow()->rect;
    EXPECT_GT(r.top, 250);  // below the pointer
    EXPECT_LE(r.right, 640);

    // kHideDelay counts thousandths of the milliseconds runFor takes, hence the division.
    f.runFor(THintController::kHideDelay / 1000);  // and goes after a while
    EXPECT_FALSE(f.app.hintWindow().has_value());
    EXPECT_FALSE(f.app.nextDeadline().has_value());
}

TEST(Hint, NoHintWithoutTheSwitchesOrWhenRefused) {
    struct TCase {
        const char* what;
        bool appSwitch;
        bool controlSwitch;
        bool refuse;
    };
    // Each row breaks one condition and keeps the other two, so a hint that still shows points to
    // that condition.
    const TCase cases[] = {
        {"application switch off", false, true, false},
        {"control switch off", true, false, false},
        {"handler refuses", true, true, true},
    };
    for (const TCase& c : cases) {
        THintFixture f;
        f.app.showHint = c.appSwitch;
        f.icon.showHint = c.controlSwitch;
        f.app.onShowHint = [&](std::string&, bool& canShow, THintInfo&) {
            if (c.refuse) canShow = false;
        };
        f.move(520, 250);
        f.runFor(1000);
        EXPECT_FALSE(f.app.hintWindow().has_value()) << c.what;
    }
}

TEST(Hint, MovingAwayOrPressingTakesItAway) {
    THintFixture f;
    f.move(520, 250);
    f.runFor(600);
    ASSERT_TRUE(f.app.hintWindow().has_value());
    f.move(525, 255);  // still over the icon: stays
    EXPECT_TRUE(f.app.hintWindow().has_value());
    f.move(50, 50);
    EXPECT_FALSE(f.app.hintWindow().has_value());

    f.move(520, 250);
    f.runFor(600);
    ASSERT_TRUE(f.app.hintWindow().has_value());
    f.press(520, 250);
    EXPECT_FALSE(f.app.hintWindow().has_value());
    f.release(520, 250);
    f.runFor(1000);
    EXPECT_FALSE(f.app.hintWindow().has_value());  // not again until the pointer leaves

    // The pointer never left the icon after the press, so this move starts no new delay.
    f.move(520, 250);
    f.runFor(1000);
    EXPECT_FALSE(f.app.hintWindow().has_value());
    f.move(50, 50);
    f.move(520, 250);
    f.runFor(600);
    EXPECT_TRUE(f.app.hintWindow().has_value());
}

}  // namespace
}  // namespace kiri
