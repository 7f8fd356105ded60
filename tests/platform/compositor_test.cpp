/*
 * Builds small forms out of controls, has a compositor draw them into a bitmap and checks the
 * pixels, either against an expected bitmap painted with plain fills and text calls or at single
 * chosen points. TSmallForm holds what the tests share: the form and application from the harness,
 * one compositor, and the frame it draws into. Client pictures start at the form's own origin,
 * while window pictures have the menu bar above, so client positions move down by kMenuBarHeight.
 * Two tests also need compositor and frame kept between calls, as they check whether and what it
 * redrew.
 */
#include "platform/compositor.h"

#include <gtest/gtest.h>

#include "platform/classic_look.h"
#include "platform/edit.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/menu_layout.h"
#include "platform/message_box.h"
#include "platform/paint_box.h"
#include "platform/raster.h"
#include "platform/system_colors.h"
#include "platform/toolkit_harness.h"

namespace kiri {
namespace {

using test::TToolkitHarness;

TBitmap solid(int w, int h, TColor c) {
    TBitmap b(w, h);
    fillSolid(b, {0, 0, w, h}, c, {0, 0, w, h});
    return b;
}

// A small form: 64x48, grey, with a few controls.
struct TSmallForm : TToolkitHarness {
    TCompositor compositor{app};
    TBitmap frame;
    TSmallForm() {
        form.setClientSize(64, 48);
        form.setColor(clGray);
    }
    ::testing::AssertionResult frameIs(const TBitmap& expected) {
        if (samePixels(frame, expected)) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        failure << "frame " << frame.width() << "x" << frame.height() << ", expected "
                << expected.width() << "x" << expected.height();
        // Positions are compared only when both sizes agree, since a frame position may lie
        // outside a smaller expected bitmap; with unequal sizes the message gives the sizes and no
        // position.
        if (frame.width() == expected.width() && frame.height() == expected.height()) {
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    if (frame.canvas().pixel(x, y) != expected.canvas().pixel(x, y)) {
                        return failure << "; first difference at " << x << "," << y;
                    }
        }
        return failure;
    }
};

TEST(Compositor, PicturesAtTheirTopLeftUnscaledInZOrder) {
    TSmallForm f;
    TImage back(f.form, "back");
    // The bounds run to 34,24, but the picture is 10x10 and is not stretched, so red ends at 14,14
    // and the form's grey shows in the rest.
    back.setBounds(4, 4, 30, 20);
    back.picture() = solid(10, 10, clRed);  // smaller than the control
    TImage front(f.form, "front");
    front.setBounds(20, 10, 10, 10);
    front.picture() = solid(40, 40, clBlue);  // bigger: cut at the control's edge
    TImage hidden(f.form, "hidden");
    hidden.setBounds(0, 0, 64, 48);
    hidden.picture() = solid(64, 48, clWhite);
    // Added after the two before it and as big as the form, it would turn their pixels white if
    // hide() did not keep it out.
    hidden.hide();
    TImage offEdge(f.form, "offEdge");
    offEdge.setBounds(60, 44, 10, 10);
    offEdge.picture() = solid(10, 10, clLime);

    f.compositor.composeClient(f.form, f.frame);
    TBitmap expected = solid(64, 48, clGray);
    fillSolid(expected, {4, 4, 14, 14}, clRed, {0, 0, 64, 48});
    fillSolid(expected, {20, 10, 30, 20}, clBlue, {0, 0, 64, 48});
    fillSolid(expected, {60, 44, 64, 48}, clLime, {0, 0, 64, 48});
    EXPECT_TRUE(f.frameIs(expected));
}

TEST(Compositor, LabelsOpaqueAndTransparent) {
    TSmallForm f;
    f.form.setClientSize(200, 40);
    TImage picture(f.form, "picture");
    picture.setBounds(0, 0, 200, 40);
    picture.picture() = solid(200, 40, clNavy);
    TLabel opaque(f.form, "opaque");
    // The yellow expected below is the full 100x20, so the caption must not resize the label.
    opaque.setAutoSize(false);
    opaque.setBounds(0, 0, 100, 20);
    opaque.setColor(clYellow);
    opaque.setCaption("データ１：");
    TLabel clear(f.form, "clear");
    clear.setAutoSize(false);
    clear.setBounds(100, 20, 100, 20);
    clear.setTransparent(true);
    TFont white;
    white.color = clWhite;
    white.height = 15;
    white.bold = true;
    clear.setFont(white);
    clear.setCaption("初めから");

    f.compositor.composeClient(f.form, f.frame);
    TBitmap expected = solid(200, 40, clNavy);
    fillSolid(expected, {0, 0, 100, 20}, clYellow, {0, 0, 200, 40});
    drawText(expected, 0, 0, "データ１：", TFont{}, false, clBlack);
    drawText(expected, 100, 20, "初めから", white, false, clBlack);
    EXPECT_TRUE(f.frameIs(expected));
}

TEST(Compositor, LabelTextIsCutAtTheLabelsEdge) {
    TSmallForm f;
    TLabel label(f.form, "label");
    label.setAutoSize(false);
    label.setBounds(0, 0, 10, 12);
    label.setTransparent(true);
    label.setCaption("ＷＷＷＷ");
    f.compositor.composeClient(f.form, f.frame);
    // The label spans columns 0 to 9, so from column 10 on no trace of a glyph may appear, not
    // even a blended edge pixel.
    for (int y = 0; y < 48; ++y)
        for (int x = 10; x < 64; ++x)
            ASSERT_EQ(f.frame.canvas().pixel(x, y), clGray) << x << "," << y;
}

TEST(Compositor, ResizingAnImageKeepsThePixelsThatStillFit) {
    TSmallForm f;
    TImage image(f.form, "image");
    image.setBounds(0, 0, 20, 20);
    image.canvas().brush.color = clRed;
    image.canvas().fillRect({0, 0, 20, 20});
    // Shrinking has to drop columns 10 to 19 from the image's own bitmap, not just hide them:
    // widening to 30 then shows red in 0 to 9 and white in 10 to 29.
    image.setWidth(10);
    image.setWidth(30);  // the cut-off columns come back white
    f.compositor.composeClient(f.form, f.frame);
    TBitmap expected = solid(64, 48, clGray);
    fillSolid(expected, {0, 0, 30, 20}, clWhite, {0, 0, 64, 48});
    fillSolid(expected, {0, 0, 10, 20}, clRed, {0, 0, 64, 48});
    EXPECT_TRUE(f.frameIs(expected));
}

TEST(Compositor, APaintBoxShowsWhatLiesUnderItUntilDrawnOnThenKeepsIt) {
    TSmallForm f;
    TImage under(f.form, "under");
    under.setBounds(0, 0, 64, 48);
    under.picture() = solid(64, 48, clTeal);
    TPaintBox box(f.form, "PaintBox1");
    box.setBounds(10, 10, 8, 8);
    // canvas() has not been asked for yet, so the box paints nothing and the teal runs through it.
    f.compositor.composeClient(f.form, f.frame);
    EXPECT_TRUE(f.frameIs(solid(64, 48, clTeal)));

    box.canvas().brush.color = clRed;
    box.canvas().fillRect({0, 0, 4, 4});
    box.setBounds(10, 10, 12, 8);  // grows: the new columns take the form's colour
    f.compositor.composeClient(f.form, f.frame);
    f.compositor.composeClient(f.form, f.frame);
    TBitmap expected = solid(64, 48, clTeal);
    // The whole box, 10 to 22 by 10 to 18, is grey apart from the red square: after the first
    // drawing, the untouched part no longer shows the teal below it.
    fillSolid(expected, {10, 10, 22, 18}, clGray, {0, 0, 64, 48});
    fillSolid(expected, {10, 10, 14, 14}, clRed, {0, 0, 64, 48});
    EXPECT_TRUE(f.frameIs(expected));
}

TEST(Compositor, MenuBarOnTopOfTheClientArea) {
    TSmallForm f;
    f.form.setClientSize(160, 30);
    TMainMenu menu;
    // add() hands back the new item, so the chained call puts Exit1 under File1 and not on the
    // bar.
    menu.add("File1", "ﾌｧｲﾙ(&F)").add("Exit1", "終了(&X)");
    menu.add("sys", "ｼｽﾃﾑ(&C)").setEnabled(false);
    f.form.setMenu(&menu);
    f.compositor.composeWindow(f.form, f.frame);

    TBitmap expected = solid(160, 30 + kMenuBarHeight, clGray);
    const TRect bar{0, 0, 160, kMenuBarHeight};
    fillSolid(expected, bar, clMenu, bar);
    TBitmap scratch;
    // Slot positions come from layoutMenuBar itself, so this checks how the bar is painted and not
    // where its items are placed.
    for (const TMenuSlot& slot : layoutMenuBar(menu, 160)) {
        const TSize ext = captionExtent(slot.item->caption(), dialogFont());
        drawCaption(expected, slot.rect, slot.rect.left + kMenuBarItemPadding,
                    slot.rect.top + (slot.rect.height() - ext.cy) / 2, slot.item->caption(),
                    dialogFont(), slot.item->enabled() ? TTextState::Normal : TTextState::Disabled,
                    scratch);
    }
    EXPECT_TRUE(f.frameIs(expected));

    // The client area alone is the same picture without the bar.
    TBitmap client;
    f.compositor.composeClient(f.form, client);
    EXPECT_TRUE(samePixels(client, solid(160, 30, clGray)));

    // Mnemonic underlined, disabled text grey: the bar has black, grey and white ink.
    bool black = false;
    bool grey = false;
    // The expected bar was painted by drawCaption too, so equal pictures alone would not show that
    // any text came out; one pixel of each colour within the bar's rows does.
    for (int y = 0; y < kMenuBarHeight; ++y)
        for (int x = 0; x < 160; ++x) {
            black |= f.frame.canvas().pixel(x, y) == clBlack;
            grey |= f.frame.canvas().pixel(x, y) == clGrayText;
        }
    EXPECT_TRUE(black);
    EXPECT_TRUE(grey);
}

TEST(Compositor, OpenDropDownHintAndBoxAreDrawnOverTheControls) {
    TSmallForm f;
    f.form.setClientSize(320, 200);
    TMainMenu menu;
    TMenuItem& file = menu.add("File1", "ﾌｧｲﾙ(&F)");
    file.add("Exit1", "終了(&X)");
    f.form.setMenu(&menu);
    TImage scene(f.form, "scene");
    scene.setBounds(0, 0, 320, 200);
    scene.picture() = solid(320, 200, clNavy);
    scene.hint = "カギ１";
    scene.showHint = true;

    f.key('F', ssAlt);
    f.compositor.composeWindow(f.form, f.frame);
    const auto layouts = layoutOpenMenus(f.form, f.app.menuTracker().path());
    ASSERT_EQ(layouts.size(), 1u);
    // These rectangles are used as they come, already in frame coordinates, whereas the hint and
    // the box below are laid out in the client area and need shifting by the bar's height.
    const TRect lit = layouts[0].slots[0].rect;
    EXPECT_EQ(f.frame.canvas().pixel(lit.right - 2, lit.top + 1), clHighlight);
    EXPECT_EQ(f.frame.canvas().pixel(layouts[0].box.left, layouts[0].box.top + 5), clMenu);
    f.key(vkEscape);

    f.app.onShowHint = [](std::string&, bool&, THintInfo& info) { info.color = 0xFFFFAA; };
    f.move(100, 100);
    f.runFor(600);
    f.compositor.composeWindow(f.form, f.frame);
    ASSERT_TRUE(f.app.hintWindow().has_value());
    const TRect hint = offsetRect(f.app.hintWindow()->rect, 0, kMenuBarHeight);
    EXPECT_EQ(f.frame.canvas().pixel(hint.left, hint.top), clBlack);  // its frame
    EXPECT_EQ(f.frame.canvas().pixel(hint.left + 1, hint.top + 1), TColor{0xFFFFAA});

    f.app.confirm("よろしいですか？", [] {});
    f.compositor.composeWindow(f.form, f.frame);
    const TBoxLayout box = layoutBox(*f.app.openBox(), f.form.clientBounds());
    const TRect title = offsetRect(box.titleBar, 0, kMenuBarHeight);
    EXPECT_EQ(f.frame.canvas().pixel(title.right - 2, title.bottom - 2), clActiveCaption);
    const TRect yes = offsetRect(box.buttons[0], 0, kMenuBarHeight);
    EXPECT_EQ(f.frame.canvas().pixel(yes.left, yes.top), clBlack);  // the default button
    EXPECT_EQ(f.frame.canvas().pixel(yes.left + 1, yes.top + 1), clBtnHighlight);
}

TEST(Compositor, DrawsOnlyWhenSomethingChanged) {
    TSmallForm f;
    TMainMenu menu;
    TMenuItem& file = menu.add("File1", "ﾌｧｲﾙ(&F)");
    f.form.setMenu(&menu);
    TImage image(f.form, "image");
    TLabel label(f.form, "label");
    TEdit edit(f.form, "edit");

    struct TCase {
        const char* what;
        std::function<void()> change;
    };
    // The changes run one after another on the same form, so order matters: the menu item changes
    // before its menu is taken away, the edit gets the focus before it is typed into, and the box
    // opens before it is answered.
    const std::vector<TCase> cases = {
        {"drawing on a canvas",
         [&] {
             image.canvas().fillRect({0, 0, 1, 1});
         }},
        {"a caption", [&] { label.setCaption("x"); }},
        {"moving a control", [&] { label.setLeft(3); }},
        {"hiding a control", [&] { image.hide(); }},
        {"the form's colour", [&] { f.form.setColor(clBlack); }},
        {"a menu item", [&] { file.setEnabled(false); }},
        {"swapping the menu", [&] { f.form.setMenu(nullptr); }},
        {"the focus (caret)", [&] { edit.setFocus(); }},
        {"typing", [&] { f.type("a"); }},
        {"a box", [&] { f.app.showError("x"); }},
        {"answering it", [&] { f.app.answerBox(TModalResult::Ok); }},
    };
    // composeWindow returns whether it drew. The first call has no earlier picture to go by and
    // must draw; the second finds nothing new.
    EXPECT_TRUE(f.compositor.composeWindow(f.form, f.frame));
    EXPECT_FALSE(f.compositor.composeWindow(f.form, f.frame));
    for (const TCase& c : cases) {
        c.change();
        EXPECT_TRUE(f.compositor.composeWindow(f.form, f.frame)) << c.what;
        EXPECT_FALSE(f.compositor.composeWindow(f.form, f.frame)) << c.what;
    }
    f.move(10, 10);  // a move over nothing with a hint changes nothing on screen
    f.runFor(1000);
    EXPECT_FALSE(f.compositor.composeWindow(f.form, f.frame));
}

TEST(Compositor, AChangeOfControlsDrawsOnlyTheirPartAsAWholeDrawWouldHaveIt) {
    TSmallForm f;
    TMainMenu menu;
    menu.add("File1", "ﾌｧｲﾙ(&F)");
    f.form.setMenu(&menu);
    TImage image(f.form, "image");
    image.setBounds(4, 4, 20, 20);
    image.picture() = solid(20, 20, clRed);
    TLabel label(f.form, "label");  // over the image, letting it show through
    label.setTransparent(true);
    label.setLeft(10);
    label.setTop(10);
    label.setCaption("ab");
    TPaintBox mark(f.form, "mark");
    mark.setBounds(40, 30, 8, 8);
    const int bar = kMenuBarHeight;
    // Taken after the caption and position are set, this keeps the label's old place for the case
    // that moves it.
    const TRect labelAt = offsetRect(label.boundsRect(), 0, bar);

    struct TCase {
        const char* what;
        std::function<void()> change;
        TRect drawn;  // in frame coordinates
    };
    // Each case builds on the ones before. Moving the mark from 40 to 50 dirties both its places,
    // so the area runs from 40 to 58. The form's colour and a box affect the whole frame, and
    // while a box is open even a change to one control does.
    const std::vector<TCase> cases = {
        {"a mark drawn",
         [&] {
             mark.canvas().fillRect({0, 0, 8, 8});
         },
         {40, 30 + bar, 48, 38 + bar}},
        {"the picture under a label",
         [&] {
             image.canvas().fillRect({0, 0, 20, 20});
         },
         {4, 4 + bar, 24, 24 + bar}},
        {"a mark moved", [&] { mark.setLeft(50); }, {40, 30 + bar, 58, 38 + bar}},
        {"a mark hidden and the label moved",
         [&] {
             // The mark is at 50 since the case before. Three areas, its old place and the label's
             // places before and after, end in one enclosing rectangle, as drawn() reports a
             // single one.
             mark.hide();
             label.setLeft(12);
         },
         unite(unite(labelAt, offsetRect(labelAt, 2, 0)), {50, 30 + bar, 58, 38 + bar})},
        {"the form's colour", [&] { f.form.setColor(clBlack); }, {0, 0, 64, 48 + bar}},
        {"a box", [&] { f.app.showError("x"); }, {0, 0, 64, 48 + bar}},
        {"a mark under the box", [&] { mark.show(); }, {0, 0, 64, 48 + bar}},
        {"the box answered", [&] { f.app.answerBox(TModalResult::Ok); }, {0, 0, 64, 48 + bar}},
        {"more marks than are kept",
         [&] {
             // Asking for the canvas counts as a change even if nothing is drawn on it. A hundred
             // such changes are more than get recorded, so the whole frame is drawn instead.
             for (int i = 0; i < 100; ++i) mark.canvas();
         },
         {0, 0, 64, 48 + bar}},
    };
    // Gives the cases an earlier frame to build on; without it the first one would draw the whole
    // window.
    f.compositor.composeWindow(f.form, f.frame);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(f.compositor.composeWindow(f.form, f.frame));
        EXPECT_EQ(f.compositor.drawn(), c.drawn);
        // A new compositor has no earlier frame and so draws everything, which shows whether the
        // partial draw left anything stale.
        TCompositor whole(f.app);
        TBitmap expected;
        whole.composeWindow(f.form, expected);
        EXPECT_TRUE(f.frameIs(expected));
    }
}

TEST(Compositor, EditShowsItsTextAndACaretOnlyWithTheFocus) {
    TSmallForm f;
    f.form.setClientSize(100, 20);
    TEdit edit(f.form, "Edit1");
    edit.setBounds(0, 0, 100, 20);
    edit.setColor(clBlack);
    TFont white;
    white.color = clWhite;
    edit.setFont(white);
    // Row 10 runs through the middle of the edit, and columns 0 and 99 are left out because the
    // frame lies there. With a white font on black, white pixels in between are text or caret.
    auto whiteColumns = [&] {
        int n = 0;
        for (int x = 1; x < 99; ++x) n += f.frame.canvas().pixel(x, 10) == clWhite ? 1 : 0;
        return n;
    };
    f.compositor.composeClient(f.form, f.frame);
    EXPECT_EQ(f.frame.canvas().pixel(0, 0), clWindowFrame);
    EXPECT_EQ(whiteColumns(), 0);
    edit.setFocus();
    f.compositor.composeClient(f.form, f.frame);
    EXPECT_EQ(whiteColumns(), 1);  // the caret
}

}  // namespace
}  // namespace kiri
