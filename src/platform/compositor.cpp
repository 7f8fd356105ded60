/*
 * Paints a form into a bitmap, either as a whole window with its menu bar or as the client area
 * alone. Both entry points go through compose, which compares a stamp of the form with the one
 * stored at the last drawing and then skips the work, repaints the marked part of the controls, or
 * redraws everything. A full draw layers controls, menu bar, drop-downs, hint and message box in
 * that order, later ones on top. The stamps, the last drawn rectangle and the scratch bitmap are
 * shared between calls.
 */
#include "platform/compositor.h"

#include "platform/application.h"
#include "platform/classic_look.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/menu_layout.h"
#include "platform/message_box.h"
#include "platform/raster.h"
#include "platform/system_colors.h"

namespace kiri {

namespace {

constexpr int kCaptionPadding = 2;

TRect wholeOf(const TBitmap& b) {
    return {0, 0, b.width(), b.height()};
}

int centredTop(const TRect& r, int height) {
    // Text taller than the rectangle starts above it and relies on the caller's clip. For top 4,
    // height 20 and text 13 the result is 7.
    return r.top + (r.height() - height) / 2;
}

}  // namespace

// Holds everything compose compares. The menu tracker, hint and message box are not in it, so a
// change in them shows only once one of these values changes too. The frame's address is included
// because another bitmap does not hold the earlier drawing.
TCompositor::TStamp TCompositor::stampOf(const TForm& form, const TBitmap& frame) const {
    const TMainMenu* menu = form.menu();
    return {
        form.serial(),     menu, menu != nullptr ? menu->version() : 0, &frame, form.frameWidth(),
        form.frameHeight()};
}

bool TCompositor::compose(const TForm& form, TBitmap& frame, bool withBar) {
    const TStamp stamp = stampOf(form, frame);
    // The window and client views of one form have separate stamps, so drawing one does not make
    // the other look up to date.
    TStamp& last = stamps_[{&form, withBar}];
    const int height = withBar ? form.frameHeight() : form.clientHeight();
    const bool sized = frame.width() == form.frameWidth() && frame.height() == height;
    if (last == stamp && sized) return false;
    // The old serial has to be saved before the stamp is overwritten, because markedSince needs it
    // to tell what changed after that drawing.
    const std::uint64_t drawnSerial = last.serial;
    TStamp before = last;
    // With the serial made equal, a match below means that the menu, its version, the frame and
    // the form's size are all unchanged.
    before.serial = stamp.serial;
    last = stamp;
    // Only controls changed: their part alone is drawn again.
    if (drawnSerial != 0 && before == stamp && sized && !overlaid(form)) {
        // Without a value from markedSince the code falls through to a full draw.
        if (const auto marked = form.markedSince(drawnSerial); marked) {
            const int clientTop = withBar ? form.menuBarHeight() : 0;
            // Marks are in client coordinates. With a bar 20 pixels high, {10, 5, 30, 25} becomes
            // {10, 25, 30, 45} in the window view and stays as it is in the client view. An empty
            // result paints nothing, yet compose still returns true.
            drawn_ = intersect(offsetRect(*marked, 0, clientTop), wholeOf(frame));
            if (!drawn_.empty()) drawControls(form, frame, clientTop, drawn_);
            return true;
        }
    }
    draw(form, frame, withBar);
    drawn_ = wholeOf(frame);
    return true;
}

// A partial repaint draws controls only and would paint over anything lying on top of them, so an
// open menu, hint or box on this form forces a full draw. Message boxes belong to the main form.
bool TCompositor::overlaid(const TForm& form) const {
    const auto& hint = app_.hintWindow();
    return app_.menuTracker().form() == &form || (hint && hint->form == &form) ||
           (app_.openBox() != nullptr && app_.mainForm() == &form);
}

bool TCompositor::composeWindow(const TForm& form, TBitmap& frame) {
    return compose(form, frame, true);
}

bool TCompositor::composeClient(const TForm& form, TBitmap& frame) {
    return compose(form, frame, false);
}

void TCompositor::draw(const TForm& form, TBitmap& frame, bool withBar) {
    const int bar = form.menuBarHeight();
    const int clientTop = withBar ? bar : 0;
    frame.setSize(form.clientWidth(), form.clientHeight() + clientTop);
    drawControls(form, frame, clientTop, wholeOf(frame));
    if (withBar && bar > 0) drawMenuBar(form, frame);
    // Drop-down positions count from the top of the menu bar, not of the client area. With a 20
    // pixel bar, a box at y 20 stays at 20 in the window view and moves to 0 in the client view.
    drawDropDowns(form, frame, clientTop - bar);
    drawHint(form, frame, clientTop);
    drawBox(form, frame, clientTop);
}

void TCompositor::drawControls(const TForm& form, TBitmap& frame, int clientTop,
                               const TRect& part) {
    // Limiting the part to the client area keeps the form's colour and the controls off the menu
    // bar.
    const TRect client =
        intersect({0, clientTop, form.clientWidth(), clientTop + form.clientHeight()}, part);
    // The background is restored first, so a control that has moved or been hidden leaves no trace
    // in the repainted part.
    fillSolid(frame, client, form.color(), client);
    for (const TControl* control : form.paintOrder()) {
        if (!control->visible()) continue;
        const TRect bounds = offsetRect(control->boundsRect(), 0, clientTop);
        const TRect clip = intersect(bounds, client);
        if (clip.empty()) continue;
        // The origin is the control's own corner even when that is clipped away, so a partial
        // repaint puts its pixels in the same place as a full one.
        TPaintContext ctx{frame, clip, {bounds.left, bounds.top}, scratch_};
        control->paint(ctx);
    }
}

void TCompositor::drawMenuBar(const TForm& form, TBitmap& frame) {
    const TRect bar{0, 0, form.frameWidth(), kMenuBarHeight};
    fillSolid(frame, bar, clMenu, bar);
    const TMenuTracker& tracker = app_.menuTracker();
    // A tracker working on this form must have a non-empty path, since front() is taken without a
    // check.
    const TMenuItem* open = tracker.form() == &form ? tracker.path().front() : nullptr;
    const TFont font = dialogFont();
    for (const TMenuSlot& slot : layoutMenuBar(*form.menu(), form.frameWidth())) {
        const TRect clip = intersect(slot.rect, bar);
        if (slot.item == open) drawThinSunkenEdge(frame, slot.rect, clip);
        const TSize ext = captionExtent(slot.item->caption(), font);
        // The pushed item's caption moves with it, one pixel down and right.
        const int shift = slot.item == open ? 1 : 0;
        drawCaption(frame, clip, slot.rect.left + kMenuBarItemPadding + shift,
                    centredTop(slot.rect, ext.cy) + shift, slot.item->caption(), font,
                    slot.item->enabled() ? TTextState::Normal : TTextState::Disabled, scratch_);
    }
}

void TCompositor::drawDropDowns(const TForm& form, TBitmap& frame, int frameTop) {
    const TMenuTracker& tracker = app_.menuTracker();
    if (tracker.form() != &form) return;
    const TRect all = wholeOf(frame);
    const TFont font = dialogFont();
    const auto layouts = layoutOpenMenus(form, tracker.path());
    // Levels run from the outermost menu inward, so a submenu is painted over its parent where
    // they overlap. The same index selects the highlighted item of that level.
    for (std::size_t level = 0; level < layouts.size(); ++level) {
        const TRect box = offsetRect(layouts[level].box, 0, frameTop);
        fillSolid(frame, box, clMenu, all);
        drawRaisedEdge(frame, box, all);
        const TMenuItem* lit = tracker.highlighted(level);
        for (const TMenuSlot& slot : layouts[level].slots) {
            const TRect r = offsetRect(slot.rect, 0, frameTop);
            const TRect clip = intersect(r, all);
            if (slot.item->isSeparator()) {
                // The groove is a dark row above a light one. For a slot from 40 to 48 they are
                // rows 43 and 44.
                const int mid = (r.top + r.bottom) / 2 - 1;
                fillSolid(frame, {r.left + 1, mid, r.right - 1, mid + 1}, clBtnShadow, clip);
                fillSolid(frame, {r.left + 1, mid + 1, r.right - 1, mid + 2}, clBtnHighlight, clip);
                continue;
            }
            const bool highlighted = slot.item == lit;
            const bool enabled = slot.item->enabled();
            TColor ink = clMenuText;
            if (highlighted) {
                fillSolid(frame, r, clHighlight, clip);
                ink = enabled ? clHighlightText : clGrayText;
            }
            TFont itemFont = font;
            itemFont.color = ink;
            const TSize ext = captionExtent(slot.item->caption(), font);
            // Grey on the highlight, etched on the plain face.
            const TTextState state =
                enabled || highlighted ? TTextState::Normal : TTextState::Disabled;
            drawCaption(frame, clip, r.left + kDropDownCheckColumn, centredTop(r, ext.cy),
                        slot.item->caption(), itemFont, state, scratch_);
            // A disabled item off the highlight still has the normal ink, because drawCaption
            // chooses its own colours for etched text. The arrow has to be turned grey here.
            const TColor mark = enabled ? ink : clGrayText;
            const int midY = (r.top + r.bottom) / 2;
            if (slot.item->hasSubmenu()) {
                drawSubmenuArrow(frame, {r.right - kDropDownArrowColumn / 2, midY}, mark, clip);
            }
        }
    }
}

void TCompositor::drawHint(const TForm& form, TBitmap& frame, int clientTop) {
    const auto& hint = app_.hintWindow();
    if (!hint || hint->form != &form) return;
    const TRect all = wholeOf(frame);
    // The hint's rectangle is in client coordinates, so it moves down by the bar in the window
    // view.
    const TRect r = offsetRect(hint->rect, 0, clientTop);
    fillSolid(frame, r, hint->color, all);
    drawFrame(frame, r, clBlack, all);
    TFont font = dialogFont();
    font.color = clInfoText;
    const TSize ext = textExtent(font, hint->text);
    drawTextClipped(frame, intersect(r, all), r.left + (r.width() - ext.cx) / 2,
                    centredTop(r, ext.cy), hint->text, font, scratch_);
}

void TCompositor::drawBox(const TForm& form, TBitmap& frame, int clientTop) {
    const TMessageBox* box = app_.openBox();
    if (box == nullptr || app_.mainForm() != &form) return;
    const TRect all = wholeOf(frame);
    // The layout is computed from the client bounds, and each rectangle taken from it is shifted
    // by clientTop before drawing.
    const TBoxLayout layout = layoutBox(*box, form.clientBounds());
    const TRect r = offsetRect(layout.box, 0, clientTop);
    fillSolid(frame, r, clBtnFace, all);
    drawRaisedEdge(frame, r, all);

    const TRect title = offsetRect(layout.titleBar, 0, clientTop);
    fillSolid(frame, title, clActiveCaption, all);
    TFont titleFont = dialogFont();
    titleFont.bold = true;
    titleFont.color = clCaptionText;
    // The title is measured and drawn as plain text, without the mnemonic parsing that button
    // captions get.
    drawTextClipped(frame, intersect(title, all), title.left + kCaptionPadding,
                    centredTop(title, textExtent(titleFont, box->title).cy), box->title, titleFont,
                    scratch_);

    const TFont font = dialogFont();
    // Lines of text are clipped to the area below the title bar and three pixels in from the box,
    // which keeps long ones off the two-pixel raised edge.
    const TRect inside = intersect(offsetRect({layout.box.left + 3, layout.titleBar.bottom,
                                               layout.box.right - 3, layout.box.bottom - 3},
                                              0, clientTop),
                                   all);
    int y = layout.textAt.y + clientTop;
    for (const std::string& line : layout.lines) {
        drawTextClipped(frame, inside, layout.textAt.x, y, line, font, scratch_);
        y += layout.lineHeight;
    }

    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        TRect b = offsetRect(layout.buttons[i], 0, clientTop);
        // Layout and box list their buttons in the same order. An index that matches no button,
        // such as -1, leaves all of them unfocused or unpressed.
        const bool focused = static_cast<int>(i) == box->focusedButton;
        const bool pressed = static_cast<int>(i) == box->pressedButton;
        if (focused) {
            // The default button wears an extra black frame.
            drawFrame(frame, b, clBlack, all);
            // The ordinary edge is drawn inside the black frame, so the focused button keeps its
            // outer size. The caption is centred in the reduced rectangle.
            b = {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
        }
        if (pressed) {
            drawPushedButtonEdge(frame, b, all);
        } else {
            drawButtonEdge(frame, b, all);
        }
        const TSize ext = captionExtent(box->buttons[i].caption, font);
        // A pressed button's caption moves one pixel right and down along with its edge.
        const int shift = pressed ? 1 : 0;
        drawCaption(frame, intersect(b, all), b.left + (b.width() - ext.cx) / 2 + shift,
                    centredTop(b, ext.cy) + shift, box->buttons[i].caption, font,
                    TTextState::Normal, scratch_);
    }
}

}  // namespace kiri
