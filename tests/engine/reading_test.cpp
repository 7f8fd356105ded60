#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/phases.h"
#include "engine/story_engine.h"
#include "ui/game_fixture.h"

namespace kiri {
namespace {

using test::TGameHarness;

// Three narration pages, 80 → 81 → 82, and free play after the last.
class Reading : public ::testing::Test {
protected:
    Reading() {
        h.startAtTitle();
        h.w().playLayout = 1;
        for (const int n : {80, 81, 82}) text(n, 40, n == 82 ? 0 : n + 1);
    }
    void text(int n, int bytes, int next) {
        TPageRecord& p = h.story.page(n);
        p.nextPage = next;
        std::string t;
        for (int i = 0; i + 1 < bytes; i += 2) t += "\x82\xa0";  // あ
        h.story.text(n, t);
    }
    TStoryEngine& engine() { return h.w().engine; }
    // Runs tick by tick while `going` holds; how many ticks ran (at most 2000).
    template <class F>
    int ticksWhile(F going) {
        int ticks = 0;
        while (going() && ticks < 2000) {
            h.runFor(15.625);
            ++ticks;
        }
        return ticks;
    }
    void ctrl(TInputKind kind) {
        TInputEvent e = keyEvent(kind, h.w(), vkControl);
        e.time = h.clock.now();
        h.app.deliver(e);
    }
    TGameHarness h;
};

TEST_F(Reading, TextSpeedsTypeTheSameTextInTheirOwnTime) {
    struct Case {
        TTextSpeed speed;
        int ticks;  // from the page's entry until the text waits for its click
    };
    // Normal is the game's own: 20 characters, one a tick. Slow: one every 31 ms.
    const Case cases[] = {{TTextSpeed::Normal, 20},
                          {TTextSpeed::Slow, 39},
                          {TTextSpeed::Fast, 7},
                          {TTextSpeed::Instant, 2}};
    TBitmap normal;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        engine().reading.textSpeed = c.speed;
        h.runFor(100);  // the last pause of the text before runs out
        h.enter(80);
        EXPECT_EQ(ticksWhile([&] { return h.phase() != phWaitClick; }), c.ticks);
        const TBitmap& strip = std::as_const(h.w().Image4).picture();
        if (c.speed == TTextSpeed::Normal) normal = strip;
        EXPECT_TRUE(samePixels(strip, normal));
        EXPECT_TRUE(engine().readPages.contains(80));
    }
}

TEST_F(Reading, SkipModeGoesByReadPagesAndStopsAtTheFirstUnreadOne) {
    engine().readPages.mark(80);
    engine().readPages.mark(81);
    engine().reading.skipMode = true;
    h.enter(80);
    // No click: each read page shows whole and moves on at the next steps.
    EXPECT_LT(ticksWhile([&] { return h.page() != 82; }), 10);
    EXPECT_FALSE(engine().reading.skipMode);
    // The unread page types as ever.
    EXPECT_EQ(h.phase(), phTyping);
    ticksWhile([&] { return h.phase() != phIdle; });
    EXPECT_TRUE(engine().readPages.contains(82));

    // With every page read it goes on to free play, and ends there.
    engine().reading.skipMode = true;
    h.enter(80);
    EXPECT_LT(ticksWhile([&] { return h.phase() != phIdle; }), 20);
    EXPECT_FALSE(engine().reading.skipMode);
    EXPECT_EQ(h.page(), 82);
}

TEST_F(Reading, CtrlHeldGoesByReadPagesOnly) {
    engine().readPages.mark(80);
    h.enter(80);
    ticksWhile([&] { return h.phase() != phWaitClick; });
    h.runFor(2000);
    EXPECT_EQ(h.page(), 80);  // without Ctrl a read page waits as ever

    ctrl(TInputKind::KeyDown);
    ticksWhile([&] { return h.page() == 80; });
    // Page 81 is new to the player: it types and waits, Ctrl or not.
    ticksWhile([&] { return h.phase() != phWaitClick; });
    h.runFor(2000);
    EXPECT_EQ(h.page(), 81);
    ctrl(TInputKind::KeyUp);
    EXPECT_EQ(h.app.modifiersHeld(), 0);
}

TEST_F(Reading, AutoModeReadsOnAfterAPauseForTheTextsLength) {
    engine().reading.autoMode = true;
    text(81, 100, 82);
    h.enter(80);
    ticksWhile([&] { return h.phase() != phWaitClick; });
    // 20 characters: 2 s; 50 characters: 3.5 s.
    EXPECT_EQ(autoPauseMs(40), 2000);
    EXPECT_EQ(autoPauseMs(100), 3500);
    for (const int n : {80, 81}) {
        SCOPED_TRACE(n);
        const int pauseMs = autoPauseMs(n == 80 ? 40 : 100);
        h.runFor(pauseMs - 100);
        EXPECT_EQ(h.page(), n);
        EXPECT_EQ(h.phase(), phWaitClick);
        h.runFor(100);
        EXPECT_EQ(h.page(), n + 1);
        ticksWhile([&] { return h.phase() != phWaitClick && h.phase() != phIdle; });
    }
    EXPECT_TRUE(engine().reading.autoMode);  // free play does not end it
}

TEST_F(Reading, TheWaitIconWakesTheLoopOnlyWhenItChanges) {
    const TColor icons[] = {rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3)};
    for (std::size_t i = 0; i < 3; ++i) {
        h.w().story.waitIcons[i] = TBitmap(32, 32);
        h.w().story.waitIcons[i].canvas().brush.color = icons[i];
        h.w().story.waitIcons[i].canvas().fillRect({0, 0, 32, 32});
    }
    // Ticks 0, 2, 4 of every 8 show the three icons; with auto mode the page also
    // turns on its 128th tick (2 s), as when every tick woke the loop.
    for (const bool autoMode : {false, true}) {
        SCOPED_TRACE(autoMode);
        engine().reading.autoMode = autoMode;
        h.enter(80);
        ticksWhile([&] { return h.phase() != phWaitClick; });
        // Each wake of the loop that ran a tick (the text's last pause ends first).
        std::vector<int> wakes;
        std::optional<TMicros> first;
        while (h.page() == 80 && wakes.size() < (autoMode ? 60u : 30u)) {
            const TMicros before = h.app.lastTick();
            h.clock.advanceTo(h.app.nextDeadline().value());
            h.app.advance();
            if (h.app.lastTick() == before) continue;
            if (!first) first = h.app.lastTick();
            const int tick = static_cast<int>((h.app.lastTick() - *first) / TApplication::kTick);
            wakes.push_back(tick);
            if (h.page() == 80) {
                EXPECT_EQ(h.w().PaintBox1.canvas().pixel(0, 0),
                          icons[static_cast<std::size_t>(tick % 8 / 2)])
                    << tick;
            }
        }
        std::vector<int> expected;
        for (int tick = 0; tick < (autoMode ? 128 : 80); ++tick)
            if (tick % 8 <= 4 && tick % 2 == 0) expected.push_back(tick);
        if (autoMode) expected.push_back(127);
        EXPECT_EQ(wakes, expected);
        EXPECT_EQ(h.page(), autoMode ? 81 : 80);
    }
}

}  // namespace
}  // namespace kiri
