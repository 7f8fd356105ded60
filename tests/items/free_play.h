// Free play in a room of the shipped room rules, driven by real input: a start
// page in the room with a scene whose hotspot mask the test paints, verb buttons
// whose lit and unlit pictures tell themselves apart, and clicks, presses and drags
// at scene or window points, delivered as a player's would be.
#pragma once

#include <string>
#include <vector>

#include "engine/phases.h"
#include "platform/bmp_codec.h"
#include "ui/game_fixture.h"

namespace kiri::test {

struct TRegion {
    TRect rect;
    TColor colour;
};

// A 480x360 hotspot mask: black, with the regions painted over it.
inline TBytes maskPicture(const std::vector<TRegion>& regions) {
    TBitmap b(480, 360);
    b.canvas().brush.color = clBlack;
    b.canvas().fillRect({0, 0, 480, 360});
    for (const TRegion& r : regions) {
        b.canvas().brush.color = r.colour;
        b.canvas().fillRect(r.rect);
    }
    return encodeBmp24(b);
}

inline constexpr TColor kLitButton = rgb(0xEE, 0xA0, 0x11);
inline constexpr const char* kVerbNames[] = {"look", "get", "hit", "ask"};

class TFreePlay {
public:
    // A page no rule of the shipped rooms chooses.
    static constexpr int kStart = 680;

    // Plays into the start page of `room`; its scene has the given mask.
    TFreePlay(int room, const std::vector<TRegion>& regions) {
        h.startAtTitle();
        for (const char* verb : kVerbNames)
            h.data.write(std::string(verb) + "2.bmp", bmpFile(16, 8, kLitButton));
        h.data.write("pic4.dat",
                     packFile({maskPicture(regions), bmpFile(480, 360, rgb(0x30, 0x30, 0x30))}));
        quietPage(kStart, room).scene = 4;
        playIn(kStart);
    }

    // A page without text: entering it ends in free play at once.
    TPageRecord& quietPage(int n, int room) {
        TPageRecord& p = h.story.page(n);
        p.messageNo = 0;
        p.room = room;
        return p;
    }
    // A page whose text types for a while.
    TPageRecord& textPage(int n, int room) {
        TPageRecord& p = h.story.page(n);
        p.room = room;
        std::string text;
        for (int i = 0; i < 20; ++i) text += "\x82\xa0";
        h.story.text(n, text);
        return p;
    }
    // Enters page n and plays it to free play.
    void playIn(int n) {
        h.enter(n);
        ASSERT_TRUE(h.settle(5000));
        ASSERT_EQ(h.phase(), phIdle);
    }
    // Runs the loop one tick at a time until `phase` (at most two seconds).
    bool runUntilPhase(int phase) {
        for (int i = 0; i < 128 && h.phase() != phase; ++i) h.runFor(15.625);
        return h.phase() == phase;
    }

    Tmainscreen& w() { return h.w(); }
    TInteractionGlobals& in() { return h.w().interaction; }
    TImage& icon(int item) { return *h.w().inv.at(static_cast<std::size_t>(item - 1)); }
    TImage& button(int verb) {
        TImage* buttons[] = {&w().Imagelook, &w().Imageget, &w().Imagehit, &w().Imageask};
        return *buttons[verb - 1];
    }

    // Lets time pass so that the next press is never the second of a double click.
    void pause() { h.runFor(600); }
    void chooseVerb(int verb) {
        pause();
        h.click(button(verb));
    }
    // A press and release at a point of the scene.
    void clickScene(TPoint p, TMouseButton b = TMouseButton::Left) {
        pause();
        h.mouse(TInputKind::MouseMove, 8 + p.x, 8 + p.y);
        h.mouse(TInputKind::MouseDown, 8 + p.x, 8 + p.y, b);
        h.mouse(TInputKind::MouseUp, 8 + p.x, 8 + p.y, b);
    }
    void clickStrip() {
        pause();
        h.click(w().Image4);
    }
    void moveOverScene(TPoint p) { h.mouse(TInputKind::MouseMove, 8 + p.x, 8 + p.y); }

    // The item is held and its icon shows in the grid.
    void hold(int item) {
        w().gameState.item(item) = 1;
        icon(item).show();
    }
    // A press and release on an icon without moving it.
    void pressIcon(int item, TMouseButton b) {
        pause();
        const TRect r = icon(item).boundsRect();
        h.mouse(TInputKind::MouseMove, r.left + 10, r.top + 10);
        h.mouse(TInputKind::MouseDown, r.left + 10, r.top + 10, b);
        h.mouse(TInputKind::MouseUp, r.left + 10, r.top + 10, b);
    }
    // Drags the icon by the point `grab` of it until its top-left corner lies at
    // window point `corner`, and lets go there.
    void drag(int item, TPoint corner, TPoint grab = {4, 4}) {
        pause();
        const TRect r = icon(item).boundsRect();
        h.mouse(TInputKind::MouseMove, r.left + grab.x, r.top + grab.y);
        h.mouse(TInputKind::MouseDown, r.left + grab.x, r.top + grab.y);
        h.mouse(TInputKind::MouseMove, corner.x + grab.x, corner.y + grab.y);
        h.mouse(TInputKind::MouseUp, corner.x + grab.x, corner.y + grab.y);
    }

    TGameHarness h;
};

}  // namespace kiri::test
