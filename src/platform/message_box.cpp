/*
 * Builds the data of the modal boxes and computes their geometry. The make functions fill in a
 * TMessageBox, layoutBox turns it into rectangles centred in an area, and boxButtonAt finds a
 * button in that layout. Button rectangles are in the order of box.buttons, so one index serves
 * both.
 */
#include "platform/message_box.h"

#include <algorithm>

namespace kiri {

namespace {

constexpr int kBorder = 3;
constexpr int kTitleHeight = 18;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMinWidth = 160;

// Gives one more line than there are newlines: "a\n\nb" becomes "a", "" and "b", and an empty text
// one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

TMessageBox makeConfirmBox(std::string title, std::string text, std::function<void()> onYes) {
    TMessageBox box;
    box.kind = TBoxKind::Confirm;
    box.title = std::move(title);
    box.text = std::move(text);
    // Yes comes first, and focusedButton starts at 0, so Enter presses Yes unless the focus is
    // moved.
    box.buttons = {{"はい(&Y)", TModalResult::Yes}, {"キャンセル", TModalResult::Cancel}};
    box.onYes = std::move(onYes);
    return box;
}

TMessageBox makeErrorBox(std::string title, std::string text) {
    TMessageBox box;
    box.kind = TBoxKind::Error;
    box.title = std::move(title);
    box.text = std::move(text);
    box.buttons = {{"OK", TModalResult::Ok}};
    return box;
}

// Menu captions are measured with this font as well, so changing it resizes menus and boxes alike.
TFont dialogFont() {
    TFont font;
    font.name = "ＭＳ Ｐゴシック";
    font.height = 12;
    font.color = clBlack;
    return font;
}

TBoxLayout layoutBox(const TMessageBox& box, const TRect& area) {
    TBoxLayout layout;
    const TFont font = dialogFont();
    layout.lines = splitLines(box.text);
    layout.lineHeight = std::max(textExtent(font, "Ag").cy, font.height) + 2;
    int textWidth = 0;
    for (const std::string& line : layout.lines) {
        textWidth = std::max(textWidth, textExtent(font, line).cx);
    }
    const int buttonCount = static_cast<int>(box.buttons.size());
    // Two buttons take 2 * 75 + 6 = 156; the max avoids a negative gap when there are none.
    const int buttonsWidth = buttonCount * kButtonWidth + std::max(buttonCount - 1, 0) * kButtonGap;
    int width = std::max({textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin,
                          textExtent(font, box.title).cx + 2 * kMargin, kMinWidth}) +
                2 * kBorder;
    // A narrow area limits the width, but never below kMinWidth. Lines are not wrapped to fit.
    width = std::min(width, std::max(area.width(), kMinWidth));
    const int textHeight = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    const int height =
        2 * kBorder + kTitleHeight + kMargin + textHeight + kMargin + kButtonHeight + kMargin;

    const int left = area.left + (area.width() - width) / 2;
    // A box taller than the area starts at its top, keeping the title bar in view, and runs over
    // the bottom.
    const int top = area.top + std::max((area.height() - height) / 2, 0);
    layout.box = {left, top, left + width, top + height};
    layout.titleBar = {left + kBorder, top + kBorder, left + width - kBorder,
                       top + kBorder + kTitleHeight};
    layout.textAt = {left + kBorder + kMargin, layout.titleBar.bottom + kMargin};

    const int buttonsTop = layout.textAt.y + textHeight + kMargin;
    // With a width of 186 and two buttons, they start 15 and 96 pixels from the left edge.
    int x = left + (width - buttonsWidth) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        layout.buttons.push_back({x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight});
        x += kButtonWidth + kButtonGap;
    }
    return layout;
}

int boxButtonAt(const TBoxLayout& layout, TPoint p) {
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].contains(p.x, p.y)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kiri
