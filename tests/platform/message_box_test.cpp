/*
 * Tests the application's modal message boxes. Asking for confirmation opens or queues a box and
 * returns at once; the callback passed along runs later, and only when the answer is Yes. The
 * tests answer with clicks and keys through the harness or directly with answerBox, then look at
 * counters raised by the callbacks and at whether a box is still open. While one is open, clicks
 * sent to the main form or a second window do not reach the images there.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/toolkit_harness.h"

namespace kiri {
namespace {

using test::TToolkitHarness;

// Needs an open box. The layout is made within the client area, so the point suits the harness's
// click, which adds the menu bar height itself. Buttons count from 0 in box order: in a
// confirmation 0 is Yes and 1 is Cancel.
TPoint buttonCentre(const TToolkitHarness& h, int button) {
    const TBoxLayout layout = layoutBox(*h.app.openBox(), h.form.clientBounds());
    const TRect r = layout.buttons.at(static_cast<std::size_t>(button));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(ConfirmationBox, HasTextYesAndCancelAndTheApplicationsTitle) {
    TToolkitHarness h;
    h.form.setCaption("霧宮館の謎");
    h.app.confirm("データ１にセーブします。よろしいですか？", [] {});
    const TMessageBox* box = h.app.openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, TBoxKind::Confirm);
    EXPECT_EQ(box->title, "霧宮館の謎");
    EXPECT_EQ(box->text, "データ１にセーブします。よろしいですか？");
    ASSERT_EQ(box->buttons.size(), 2u);
    EXPECT_EQ(box->buttons[0].result, TModalResult::Yes);
    EXPECT_EQ(box->buttons[1].result, TModalResult::Cancel);
    EXPECT_FALSE(h.app.answerBox(TModalResult::Ok));  // no such button
}

TEST(ConfirmationBox, OnlyYesProceeds) {
    struct TCase {
        const char* what;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // harness as an argument.
        void (*answer)(TToolkitHarness&);
        bool proceeds;
    };
    const TCase cases[] = {
        {"Yes button",
         [](TToolkitHarness& h) {
             const TPoint p = buttonCentre(h, 0);
             h.click(p.x, p.y);
         },
         true},
        {"Cancel button",
         [](TToolkitHarness& h) {
             const TPoint p = buttonCentre(h, 1);
             h.click(p.x, p.y);
         },
         false},
        {"Enter takes the default Yes", [](TToolkitHarness& h) { h.key(vkReturn); }, true},
        {"Escape cancels", [](TToolkitHarness& h) { h.key(vkEscape); }, false},
        {"the Y mnemonic", [](TToolkitHarness& h) { h.key('Y'); }, true},
        {"Tab to Cancel, Enter",
         [](TToolkitHarness& h) {
             // The focus starts on Yes; one Tab moves it to Cancel, and Enter then takes the
             // focused button.
             h.key(vkTab);
             h.key(vkReturn);
         },
         false},
        {"press on Yes, release off it",
         [](TToolkitHarness& h) {
             const TPoint p = buttonCentre(h, 0);
             h.press(p.x, p.y);
             h.release(0, 0);
         },
         false},
    };
    for (const TCase& c : cases) {
        TToolkitHarness h;
        int saved = 0;
        h.app.confirm("よろしいですか？", [&] { ++saved; });
        c.answer(h);
        EXPECT_EQ(saved, c.proceeds ? 1 : 0) << c.what;
        // Matches the label in the table word for word, so both must change together. That case
        // gives no answer, so the box is not expected to be gone.
        if (std::string(c.what) != "press on Yes, release off it") {
            EXPECT_EQ(h.app.openBox(), nullptr) << c.what;
        }
    }
}

TEST(ConfirmationBox, IsModalForEveryWindowButReturnsAtOnce) {
    TToolkitHarness h;
    TForm dialog(h.app, "SaveD");
    dialog.setClientSize(421, 122);
    dialog.show();
    TImage slot(dialog, "Label2");
    slot.setBounds(104, 48, 289, 25);
    TImage scene(h.form, "Image1");
    scene.setBounds(0, 0, 640, 480);
    int clicks = 0;
    int saved = 0;
    scene.onClick = [&](TComponent&) { ++clicks; };
    bool returned = false;
    slot.onClick = [&](TComponent&) {
        ++clicks;
        h.app.confirm("データ２にセーブします。よろしいですか？", [&] { ++saved; });
        returned = true;  // the caller goes on at once
    };
    // The slot spans x 104 to 393 and y 48 to 73, so this point hits it. The dialog has no menu,
    // hence frame and client coordinates agree.
    h.send(TInputKind::MouseDown, 110, 50, TMouseButton::Left, &dialog);
    h.send(TInputKind::MouseUp, 110, 50, TMouseButton::Left, &dialog);
    ASSERT_TRUE(returned);
    ASSERT_NE(h.app.openBox(), nullptr);

    h.runFor(1000);
    h.send(TInputKind::MouseDown, 110, 50, TMouseButton::Left, &dialog);
    h.send(TInputKind::MouseUp, 110, 50, TMouseButton::Left, &dialog);
    h.click(5, 5);
    h.type("x");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(saved, 0);

    EXPECT_TRUE(h.app.answerBox(TModalResult::Yes));
    // The callback has already run by the time answerBox returns.
    EXPECT_EQ(saved, 1);
    h.runFor(1000);
    h.click(5, 5);
    EXPECT_EQ(clicks, 2);
}

TEST(ConfirmationBox, APressThatOpensABoxHoldsTheMouseNoLonger) {
    TToolkitHarness h;
    TImage asker(h.form, "asker");
    asker.setBounds(0, 0, 50, 50);
    TImage other(h.form, "other");
    other.setBounds(100, 100, 50, 50);
    int askerMoves = 0;
    int otherMoves = 0;
    asker.onMouseDown = [&](TComponent&, TMouseButton, TShiftState, int, int) {
        h.app.confirm("よろしいですか？", [] {});
    };
    asker.onMouseMove = [&](TComponent&, TShiftState, int, int) { ++askerMoves; };
    other.onMouseMove = [&](TComponent&, TShiftState, int, int) { ++otherMoves; };
    // The box opens inside this press. If asker still held the mouse once the box is gone, the
    // move to 120, 120 would go to it and not to the image beneath.
    h.press(10, 10);
    h.release(10, 10);
    h.key(vkEscape);
    h.move(120, 120);
    EXPECT_EQ(askerMoves, 0);
    EXPECT_EQ(otherMoves, 1);
}

TEST(ConfirmationBox, BoxesQueueAndShowOneAtATime) {
    TToolkitHarness h;
    h.app.showError("first");
    h.app.confirm("second", [] {});
    EXPECT_EQ(h.app.openBox()->text, "first");
    h.key(vkEscape);  // acknowledges the error
    EXPECT_EQ(h.app.openBox()->text, "second");
    h.key(vkEscape);
    EXPECT_EQ(h.app.openBox(), nullptr);
}

TEST(ConfirmationBox, LayoutStaysInsideTheWindowAndFitsItsText) {
    TMessageBox box = makeErrorBox("霧宮館の謎", "ファイル /a/b/c/data/pic12.dat は開けません");
    const TRect area{0, 0, 640, 480};
    const TBoxLayout layout = layoutBox(box, area);
    EXPECT_GE(layout.box.left, 0);
    EXPECT_LE(layout.box.right, 640);
    // Equal margins on both sides add up to the width: a box from 100 to 540 gives 640.
    EXPECT_EQ(layout.box.left + layout.box.right, 640);  // centred
    ASSERT_EQ(layout.buttons.size(), 1u);
    EXPECT_LT(layout.buttons[0].bottom, layout.box.bottom);
    EXPECT_GT(layout.buttons[0].top, layout.textAt.y);
}

}  // namespace
}  // namespace kiri
