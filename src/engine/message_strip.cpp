// The message strip: the speaker's tag, the text typed two bytes a step (at the
// player's text speed), and the text drawn whole after a click. Text is CP932 and
// is measured and cut in bytes; it becomes UTF-8 only for drawing.
#include <string_view>

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/image.h"
#include "platform/text_encoding.h"

namespace kiri {

namespace {

struct TSpeakerColor {
    int speaker;
    TColor color;
};

constexpr TSpeakerColor kSpeakerColors[] = {
    {1, rgb(0x55, 0xFF, 0xFF)}, {2, rgb(0xFF, 0xAA, 0xFF)}, {3, rgb(0xFF, 0xFF, 0xAA)},
    {4, rgb(0xFF, 0xFF, 0xAA)}, {5, rgb(0xFF, 0xAA, 0xFF)},
};

}  // namespace

TColor TStoryEngine::speakerColor(int speaker) {
    for (const TSpeakerColor& c : kSpeakerColors)
        if (c.speaker == speaker) return c.color;
    return clWhite;
}

void TStoryEngine::drawCp932(int x, int y, std::string_view cp932) {
    std::string utf8;
    try {
        utf8 = cp932ToUtf8(cp932);
    } catch (const EPlatformError&) {
        return;  // half a character: nothing to draw, and the text goes on
    }
    c_.Image4.canvas().textOut(x, y, utf8);
}

void TStoryEngine::speakerStep() {
    TStoryGlobals& s = state_.story;
    TCanvas& canvas = c_.Image4.canvas();
    canvas.brush.color = clBlack;
    canvas.fillRect({0, 0, c_.Image4.width(), c_.Image4.height()});
    canvas.font.color = clWhite;
    const int speaker = row().speaker;
    if (speaker >= 1 && speaker <= 5) canvas.textOut(5, 5, s.speakerTags[speaker]);
    s.penY += s.fontSize + 7;
    s.messageTop = s.penY;
    enterPage();
}

void TStoryEngine::typingStep() {
    const TPageRecord& page = row();
    c_.Image4.canvas().font.color = speakerColor(page.speaker);
    // Instant text, and a read page going by, show whole as a click would have it.
    if (reading.textSpeed == TTextSpeed::Instant || skipping()) {
        skipTyping();
        return;
    }
    const std::string_view text = scenario_.message(page.messageNo);
    const int pieces = reading.textSpeed == TTextSpeed::Fast ? 3 : 1;
    for (int i = 0; i < pieces && phase() == phTyping; ++i) typePiece(text);
    app_.pause(reading.textSpeed == TTextSpeed::Slow ? 31 : 10);
}

void TStoryEngine::typePiece(std::string_view text) {
    TStoryGlobals& s = state_.story;
    const auto from = static_cast<std::size_t>(s.typePos - 1);
    s.textPiece = from < text.size() ? std::string(text.substr(from, 2)) : std::string();
    drawCp932(s.penX, s.penY, s.textPiece);
    s.typePos += 2;
    s.penX += s.fontSize + 5;
    s.lineColumn += 2;
    if (s.lineColumn > s.lineBytes) {
        s.penY += s.fontSize + 7;
        s.penX = s.textLeft;
        s.lineColumn = 1;
    }
    if (s.typePos > s.messageLength) {
        textShown();
        enterPage();
        s.waitIconX = s.penX;
        s.waitIconY = s.penY;
        s.messageTop = s.textTop;
    }
}

void TStoryEngine::skipTyping() {
    TStoryGlobals& s = state_.story;
    s.messageLength = static_cast<int>(scenario_.message(row().messageNo).size());
    s.lineCount = 1;
    if (s.messageLength > s.lineBytes)
        s.lineCount = s.messageLength / s.lineBytes + (s.messageLength % s.lineBytes != 0 ? 1 : 0);
    phase() = phShowAll;
}

void TStoryEngine::showAllStep() {
    TStoryGlobals& s = state_.story;
    const std::string_view text = scenario_.message(row().messageNo);
    s.penX = s.textLeft;
    s.penY = s.messageTop;
    // The colour stays the speaker's, as typing set it.
    for (s.lineIndex = 1; s.lineIndex <= s.lineCount; ++s.lineIndex) {
        const auto from = static_cast<std::size_t>((s.lineIndex - 1) * s.lineBytes);
        s.textPiece = from < text.size()
                          ? std::string(text.substr(from, static_cast<std::size_t>(s.lineBytes)))
                          : std::string();
        drawCp932(s.penX, s.penY, s.textPiece);
        s.waitIconY = s.penY;
        s.penY += s.fontSize + 7;
    }
    s.waitIconX = static_cast<int>(s.textPiece.size() / 2) * (s.fontSize + 5) + 5;
    s.penX = s.textLeft;
    s.penY = s.textTop;
    s.messageTop = s.textTop;
    textShown();
    enterPage();
}

void TStoryEngine::textShown() {
    readPages.mark(state_.gameState.currentPage());
}

bool TStoryEngine::skipping() const {
    // A box waiting for its answer holds the story where it is.
    return pageWasRead_ && app_.openBox() == nullptr &&
           (reading.skipMode || (app_.modifiersHeld() & ssCtrl) != 0);
}

}  // namespace kiri
