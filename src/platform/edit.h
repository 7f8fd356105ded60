// TEdit: a single-line edit box holding UTF-8 text. It takes typed text at the
// caret, Backspace, Delete, the arrows, Home and End, and shows a steady caret while
// it has the focus (a blinking one would wake the loop for nothing).
//
// While an input method composes text (a reading being converted to kanji, say),
// the composition shows at the caret, underlined, without being part of the text;
// what the method commits arrives as typed text.
//
// Key events come in the platform's order: OnKeyDown (a key set to 0 there skips
// the box's own handling of it), then for typed characters and for Enter, Backspace
// and Escape OnKeyPress (a character set to 0 is swallowed), then OnKeyUp.
#pragma once

#include "platform/control.h"
#include "platform/font.h"

namespace kiri {

class TEdit : public TControl {
public:
    TEdit(TForm& owner, std::string name);

    const std::string& text() const { return text_; }
    // Replaces the text and puts the caret before it.
    void setText(std::string text);
    const TFont& font() const { return font_; }
    void setFont(const TFont& font);
    TColor color() const { return color_; }
    void setColor(TColor color);
    // Byte offset of the caret in the text, always at a character boundary.
    std::size_t caret() const { return caret_; }
    // The input method's text being composed; empty when none is. Typed text and a
    // new text end it.
    const std::string& composition() const { return composition_; }
    void setComposition(std::string utf8);

    TKeyEvent onKeyDown;
    TKeyPressEvent onKeyPress;
    TKeyEvent onKeyUp;

    bool windowed() const override { return true; }
    bool canFocus() const override { return true; }
    void keyDown(TKey key, TShiftState shift) override;
    void keyUp(TKey key, TShiftState shift) override;
    void textInput(const std::string& utf8) override;

    void paint(TPaintContext& ctx) const override;

protected:
    void resized() override { scrollToCaret(); }

private:
    void keyPress(char32_t key);
    void moveCaret(std::size_t to);
    void scrollToCaret();
    // The caret's distance from the text's start, pixels, after any composition.
    int caretOffset() const;
    // The text area inside the border, relative to the control.
    TRect textArea() const;

    std::string text_;
    std::string composition_;
    TFont font_;
    TColor color_ = clWhite;
    std::size_t caret_ = 0;
    // How far the text is scrolled left to keep the caret in view, in pixels.
    int scroll_ = 0;
};

class TApplication;

// The edit box that has the keyboard focus of the active form, when it is visible
// and enabled: where typed text and an input method's composition go.
TEdit* focusedEdit(const TApplication& app);

// Drops the composition of an edit box that had the focus and lost it, if the box
// still exists: a box that is gone took its composition with it.
void dropComposition(const TApplication& app, const TControl* edit);

}  // namespace kiri
