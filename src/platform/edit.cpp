/*
 * A single-line text box in which typed text and character keys both end in keyPress, which edits
 * the text and lets moveCaret update the scroll position and ask for a repaint. The caret is a
 * byte offset into the UTF-8 text and must stand at the start of a character. The input method's
 * composition is shown at the caret but stays out of the text until it arrives through textInput.
 * Scrolling and painting both measure with caretOffset, so the caret is drawn where the scrolling
 * assumed it.
 */
#include "platform/edit.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/raster.h"
#include "platform/system_colors.h"
#include "platform/utf8.h"

namespace kiri {

namespace {

constexpr int kBorder = 1;
constexpr int kTextMargin = 1;

// The characters that come with a key rather than from typed text.
char32_t charOfKey(TKey key) {
    switch (key) {
        case vkReturn:
            return 13;
        case vkBack:
            return 8;
        case vkEscape:
            return 27;
        default:
            return 0;
    }
}

}  // namespace

TEdit::TEdit(TForm& owner, std::string name) : TControl(owner, std::move(name)) {
    setBounds(0, 0, 121, 21);
}

void TEdit::setText(std::string text) {
    text_ = std::move(text);
    composition_.clear();
    // The caret goes to the start, not the end, so with the composition gone a scroll of 0 is
    // right without measuring.
    caret_ = 0;
    scroll_ = 0;
    invalidate();
}

void TEdit::setComposition(std::string utf8) {
    if (utf8 == composition_) return;
    composition_ = std::move(utf8);
    scrollToCaret();
    invalidate();
}

void TEdit::setFont(const TFont& font) {
    font_ = font;
    scrollToCaret();
    invalidate();
}

void TEdit::setColor(TColor color) {
    color_ = color;
    invalidate();
}

void TEdit::moveCaret(std::size_t to) {
    // This limits the offset to the text's length but does not align it to a character, so callers
    // pass a character start.
    caret_ = std::min(to, text_.size());
    scrollToCaret();
    invalidate();
}

void TEdit::keyDown(TKey key, TShiftState shift) {
    const char32_t generated = charOfKey(key);
    if (onKeyDown) onKeyDown(*this, key, shift);
    // The switch reads the key after the handler has run, so zeroing it there stops the caret
    // movement or deletion.
    switch (key) {
        case vkLeft:
            moveCaret(previousCharStart(text_, caret_));
            break;
        case vkRight:
            moveCaret(nextCharStart(text_, caret_));
            break;
        case vkHome:
            moveCaret(0);
            break;
        case vkEnd:
            moveCaret(text_.size());
            break;
        case vkDelete:
            text_.erase(caret_, nextCharStart(text_, caret_) - caret_);
            // The offset is unchanged, but the call still brings the scroll and the picture up to
            // date.
            moveCaret(caret_);
            break;
        default:
            break;
    }
    // The character was made from the key before any handler saw it, so a key
    // zeroed in OnKeyDown still sends it.
    if (generated != 0 && (shift & (ssAlt | ssCtrl)) == 0) keyPress(generated);
}

void TEdit::keyUp(TKey key, TShiftState shift) {
    if (onKeyUp) onKeyUp(*this, key, shift);
}

void TEdit::textInput(const std::string& utf8) {
    // The composition goes first, so the committed characters are not measured and shown together
    // with it.
    setComposition({});
    for (const char32_t typed : decodeUtf8(utf8)) keyPress(typed);
}

void TEdit::keyPress(char32_t key) {
    if (onKeyPress) onKeyPress(*this, key);
    // A handler swallows the character by setting it to 0.
    if (key == 0) return;
    if (key == 8) {
        // Whole characters are removed: after a single three-byte character the caret is at 3,
        // `from` is 0 and three bytes go.
        const std::size_t from = previousCharStart(text_, caret_);
        text_.erase(from, caret_ - from);
        moveCaret(from);
        return;
    }
    // Other control characters (Enter, Escape) do nothing in a single-line box.
    if (key < 32 || key == 127) return;
    const std::string piece = encodeUtf8(key);
    text_.insert(caret_, piece);
    moveCaret(caret_ + piece.size());
}

TRect TEdit::textArea() const {
    return {kBorder + kTextMargin, kBorder, width() - kBorder - kTextMargin, height() - kBorder};
}

int TEdit::caretOffset() const {
    return textExtent(font_, text_.substr(0, caret_) + composition_).cx;
}

// One pixel is kept free for the caret. In a box 121 wide the text area is 117 and the room 116,
// so a caret at 150 scrolls to 34 and lands in the last column. If it then moves back to 20, the
// scroll becomes 20 and it stands at the left edge.
void TEdit::scrollToCaret() {
    const int caretX = caretOffset();
    const int room = std::max(textArea().width() - 1, 0);
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    if (caretX < scroll_) scroll_ = caretX;
}

void TEdit::paint(TPaintContext& ctx) const {
    const TRect whole =
        intersect(ctx.clip, {ctx.at.x, ctx.at.y, ctx.at.x + width(), ctx.at.y + height()});
    const TRect area = offsetRect(textArea(), ctx.at.x, ctx.at.y);
    // A flat one-pixel frame: the game's windows have no 3D look.
    fillSolid(ctx.target, {ctx.at.x, ctx.at.y, ctx.at.x + width(), ctx.at.y + height()},
              clWindowFrame, whole);
    // Filling the inside over the full rectangle leaves the frame colour visible only as the
    // border.
    fillSolid(
        ctx.target,
        offsetRect({kBorder, kBorder, width() - kBorder, height() - kBorder}, ctx.at.x, ctx.at.y),
        color_, whole);
    const TRect textClip = intersect(whole, area);
    const int lineHeight = textExtent(font_, "Ag").cy;
    // In a box 21 high the area is 19, so a 12-pixel line starts 3 below its top; a line taller
    // than the area starts at the top.
    const int y = area.top + std::max((area.height() - lineHeight) / 2, 0);
    const std::string_view before = std::string_view(text_).substr(0, caret_);
    // The composition is spliced in for display only, and text_ stays as it was.
    const std::string shown =
        composition_.empty() ? text_ : std::string(before) + composition_ + text_.substr(caret_);
    drawTextClipped(ctx.target, textClip, area.left - scroll_, y, shown, font_, ctx.scratch);
    const int caretX = area.left - scroll_ + caretOffset();
    if (!composition_.empty()) {
        // The composition is underlined, as input methods mark what is not yet text.
        const int from = area.left - scroll_ + textExtent(font_, before).cx;
        fillSolid(ctx.target, {from, y + lineHeight - 1, caretX, y + lineHeight}, font_.color,
                  textClip);
    }
    if (focused()) {
        fillSolid(ctx.target, {caretX, y, caretX + 1, y + lineHeight}, font_.color, textClip);
    }
}

TEdit* focusedEdit(const TApplication& app) {
    TForm* form = app.activeForm();
    if (form == nullptr || !form->visible()) return nullptr;
    // The cast gives null both when no control is active and when the active one is not an edit
    // box.
    auto* edit = dynamic_cast<TEdit*>(form->activeControl());
    if (edit == nullptr || !edit->visible() || !edit->enabled()) return nullptr;
    return edit;
}

// The pointer is only compared with the controls registered on the forms until a match is found,
// so one to a control that has since been destroyed is not followed. A match is cast without a
// check, so the caller must pass an edit box.
void dropComposition(const TApplication& app, const TControl* edit) {
    if (edit == nullptr) return;
    for (const TForm* form : app.forms()) {
        const auto& controls = form->controls();
        const auto it = std::find(controls.begin(), controls.end(), edit);
        if (it != controls.end()) static_cast<TEdit*>(*it)->setComposition({});
    }
}

}  // namespace kiri
