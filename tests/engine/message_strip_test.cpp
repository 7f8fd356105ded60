#include <gtest/gtest.h>

#include <string>

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

// `bytes` of text: double-byte characters, and a half-width space when odd.
std::string textOf(int bytes) {
    std::string t;
    for (int i = 0; i + 1 < bytes; i += 2) t += "\x82\xa0";  // あ
    if (bytes % 2 != 0) t += ' ';
    return t;
}

class MessageStrip : public ::testing::Test {
protected:
    MessageStrip() {
        h.startAtTitle();
        h.w().playLayout = 1;
    }
    // Enters a narration page with this text and a click to wait for.
    void enterText(int bytes, int speaker = 0) {
        TPageRecord& p = h.story.page(80);
        p.speaker = speaker;
        p.nextPage = 81;
        h.story.text(80, textOf(bytes));
        h.enter(80);
    }
    // Runs typing steps until the text is complete; returns how many ran.
    int typeAll() {
        int steps = 0;
        while (h.phase() == phSpeaker) h.runFor(15.625);
        while (h.phase() == phTyping && steps < 200) {
            h.w().engine.typingStep();
            ++steps;
        }
        return steps;
    }
    // Whether anything but black lies in the strip's rectangle.
    bool inked(const TRect& r) {
        const TCanvas& strip = h.w().Image4.picture().canvas();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (strip.pixel(x, y) != clBlack) return true;
        return false;
    }
    TGameHarness h;
};

TEST_F(MessageStrip, TypedAndShownWholeTheWaitIconFollowsTheText) {
    struct Case {
        int bytes;
        int steps;           // typing steps
        int typedX, typedY;  // the wait icon after typing to the end
        int lines;           // lines drawn when shown whole
        int wholeX, wholeY;  // the wait icon after the text was shown whole
    };
    const Case cases[] = {
        {0, 1, 23, 5, 1, 5, 5},      {9, 5, 95, 5, 1, 77, 5},     {52, 26, 5, 25, 1, 473, 5},
        {53, 27, 23, 25, 2, 5, 25},  {54, 27, 23, 25, 2, 23, 25}, {104, 52, 5, 45, 2, 473, 25},
        {105, 53, 23, 45, 3, 5, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        enterText(c.bytes);
        ASSERT_EQ(h.phase(), phTyping);
        EXPECT_EQ(typeAll(), c.steps);
        EXPECT_EQ(h.phase(), phWaitClick);
        EXPECT_EQ(h.s().waitIconX, c.typedX);
        EXPECT_EQ(h.s().waitIconY, c.typedY);
        EXPECT_EQ(h.s().messageTop, 5);

        enterText(c.bytes);
        h.w().panel.mainclick();  // a click during typing shows the text at once
        EXPECT_EQ(h.phase(), phShowAll);
        EXPECT_EQ(h.s().lineCount, c.lines);
        h.w().engine.showAllStep();
        EXPECT_EQ(h.phase(), phWaitClick);
        EXPECT_EQ(h.s().waitIconX, c.wholeX);
        EXPECT_EQ(h.s().waitIconY, c.wholeY);
        EXPECT_EQ(h.s().penY, 5);
    }
}

TEST_F(MessageStrip, ASpeakersTextGoesUnderTheTagInTheSpeakersColour) {
    enterText(4, 1);
    ASSERT_EQ(h.phase(), phSpeaker);
    typeAll();
    EXPECT_EQ(h.s().waitIconY, 25);  // the line under the tag
    EXPECT_EQ(h.w().Image4.picture().canvas().font.color, rgb(0x55, 0xFF, 0xFF));

    struct Case {
        int speaker;
        TColor color;
    };
    for (const Case& c :
         {Case{0, clWhite}, Case{2, rgb(0xFF, 0xAA, 0xFF)}, Case{3, rgb(0xFF, 0xFF, 0xAA)},
          Case{4, rgb(0xFF, 0xFF, 0xAA)}, Case{5, rgb(0xFF, 0xAA, 0xFF)}, Case{6, clWhite}})
        EXPECT_EQ(TStoryEngine::speakerColor(c.speaker), c.color) << c.speaker;
}

TEST_F(MessageStrip, ALongTextLeavesNothingUnderTheShorterTextAfterIt) {
    // The short text and a tag end well left of x 120; the long one fills two lines.
    const TRect rightPart{120, 0, 481, 97};
    for (const int first : {0, 1})
        for (const int second : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "speaker " << first << ", then " << second);
            enterText(100, first);
            typeAll();
            ASSERT_TRUE(inked(rightPart));
            enterText(4, second);
            typeAll();
            EXPECT_FALSE(inked(rightPart));
            EXPECT_FALSE(inked({0, second == 0 ? 25 : 45, 481, 97}));  // the lines below
        }
}

TEST_F(MessageStrip, TheSpeakersTagIsWhiteAndTheTextInTheSpeakersColour) {
    const auto grey = [](TColor c) {
        return (c & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 16 & 0xFF);
    };
    // What the line from y top to y top + 20 holds: pure white, or colour.
    const auto line = [&](int top, bool& white, bool& coloured) {
        const TCanvas& strip = h.w().Image4.picture().canvas();
        white = coloured = false;
        for (int y = top; y < top + 20; ++y)
            for (int x = 0; x < 481; ++x) {
                const TColor c = strip.pixel(x, y);
                white = white || c == clWhite;
                coloured = coloured || !grey(c);
            }
    };
    for (int speaker = 1; speaker <= 5; ++speaker) {
        SCOPED_TRACE(speaker);
        enterText(4, speaker);
        typeAll();
        bool white = false;
        bool coloured = false;
        line(5, white, coloured);
        EXPECT_TRUE(white);
        EXPECT_FALSE(coloured);
        line(25, white, coloured);
        EXPECT_TRUE(coloured);
    }
}

TEST_F(MessageStrip, TextIsDrawnAndHalfACharacterDrawsNothing) {
    const auto inked = [&](int left, int right) {
        const TCanvas& strip = h.w().Image4.picture().canvas();
        for (int y = 5; y < 25; ++y)
            for (int x = left; x < right; ++x)
                if (strip.pixel(x, y) != clBlack) return true;
        return false;
    };
    // "あ", then a lead byte whose second half is missing.
    TPageRecord& p = h.story.page(82);
    p.nextPage = 83;
    h.story.text(82, "\x82\xa0\x82");
    h.enter(82);
    h.w().engine.typingStep();
    EXPECT_TRUE(h.app.paused());  // each character ends with a short pause
    typeAll();
    EXPECT_EQ(h.phase(), phWaitClick);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_TRUE(inked(5, 23));
    EXPECT_FALSE(inked(23, 60));
}

}  // namespace
}  // namespace kiri
