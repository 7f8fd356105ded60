/*
 * Checks the two code boxes of the room puzzles, first through the bare accept functions and the
 * key filter, then by typing into a running window. A fixture built from a table row prepares that
 * puzzle's pages, arms its flag and sends text and key events. Opening the close-up shows the box,
 * a code and Enter follow, and the outcome is read from the page, flag, item and pending item.
 * Enter counts only while the flag is 1 and the game is in free play.
 */
#include "items/code_puzzles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "items/free_play.h"
#include "platform/key_codes.h"

namespace kiri {
namespace {

using test::TFreePlay;

TEST(CodePuzzles, OnlyTheHalfWidthAndTheFullWidthCodeAreAccepted) {
    struct TCase {
        std::string text;
        bool television;
        bool safe;
    };
    // The whole text must match one of two spellings exactly: a wrong letter case, a leading or
    // trailing space, or a mix of widths such as a full-width 7 followed by 18K is refused by both
    // functions.
    const TCase cases[] = {
        {"718K", true, false},          {"７１８Ｋ", true, false}, {"90527", false, true},
        {"９０５２７", false, true},    {"", false, false},        {"718k", false, false},
        {"７１８ｋ", false, false},     {" 718K", false, false},   {"718K ", false, false},
        {"　７１８Ｋ", false, false},   {" 90527", false, false},  {"90527 ", false, false},
        {"９０５２７　", false, false}, {"７18K", false, false},   {"718Ｋ", false, false},
        {"9052７", false, false},       {"９0527", false, false},  {"718", false, false},
        {"905271", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(televisionCodeAccepted(c.text), c.television);
        EXPECT_EQ(safeCodeAccepted(c.text), c.safe);
    }
}

TEST(CodePuzzles, TheEnterCharacterNeverReachesABox) {
    // EditKeyPress changes the character in place, and 0 leaves nothing to insert. Of these four
    // only 13 is swallowed; 8 must pass or Backspace would stop editing the box.
    const std::pair<char32_t, char32_t> cases[] = {{13, 0}, {'7', '7'}, {8, 8}, {U'Ｋ', U'Ｋ'}};
    for (const auto& [typed, passed] : cases) {
        char32_t key = typed;
        TCodePuzzles::EditKeyPress(key);
        EXPECT_EQ(key, passed) << static_cast<unsigned>(typed);
    }
}

// The television's close-up (room 22, page 481) and the push-button safe's (room
// 37, page 620), each armed by its room rule before the page is entered.
struct TPuzzle {
    const char* what;
    int flag;
    int closeUp;
    int room;
    int rightPage;
    int item;
    TEdit& (*box)(Tmainscreen&);
};
const TPuzzle kPuzzles[] = {
    {"television", 17, 481, 22, 491, 11, [](Tmainscreen& w) -> TEdit& { return w.Edit1; }},
    {"safe", 22, 620, 37, 628, 13, [](Tmainscreen& w) -> TEdit& { return w.Edit2; }},
};

class CodePuzzle {
public:
    explicit CodePuzzle(const TPuzzle& p, bool closeUpTypes = false) : p_(p) {
        // With closeUpTypes the close-up has text to type out, which gives a stretch before free
        // play in which Enter can be tried.
        TPageRecord& closeUp =
            closeUpTypes ? f.textPage(p.closeUp, p.room) : f.quietPage(p.closeUp, p.room);
        closeUp.scene = 4;
        f.quietPage(p.rightPage, p.room);
        f.textPage(631, 37);
        // 1 arms the puzzle and solving it moves the flag to 2; at 0 or 2 Enter does nothing.
        f.w().gameState.flag(p.flag) = 1;
    }
    void open() { f.playIn(p_.closeUp); }

    TEdit& box() { return p_.box(f.w()); }
    void type(const std::string& text) { deliver(textEvent(f.w(), text)); }
    void key(TKey k) {
        deliver(keyEvent(TInputKind::KeyDown, f.w(), k));
        deliver(keyEvent(TInputKind::KeyUp, f.w(), k));
    }
    // The right code is in: the jewel is given and the page tells of it.
    bool solved() {
        return f.h.page() == p_.rightPage && f.w().gameState.flag(p_.flag) == 2 &&
               f.w().gameState.item(p_.item) == 1 && f.h.s().pendingItem == p_.item;
    }

    TFreePlay f{1, {}};

private:
    void deliver(TInputEvent e) {
        e.time = f.h.clock.now();
        f.h.app.deliver(e);
    }
    const TPuzzle& p_;
};

TEST(CodePuzzles, TheRightCodeInEitherWidthGivesTheJewel) {
    const std::pair<const TPuzzle&, const char*> cases[] = {{kPuzzles[0], "718K"},
                                                            {kPuzzles[0], "７１８Ｋ"},
                                                            {kPuzzles[1], "90527"},
                                                            {kPuzzles[1], "９０５２７"}};
    for (const auto& [p, code] : cases) {
        SCOPED_TRACE(std::string(p.what) + " " + code);
        CodePuzzle t(p);
        t.open();
        ASSERT_TRUE(t.box().visible());
        // type() sends text to the window without clicking the box, so the box must already have
        // the focus.
        ASSERT_TRUE(t.box().focused());
        t.type(code);
        t.key(vkReturn);
        EXPECT_TRUE(t.solved());
        // The pair holds a reference, so p is the table row itself and comparing addresses tells
        // which puzzle it is.
        if (&p == &kPuzzles[0]) {
            EXPECT_EQ(t.f.w().Label4.caption(), "Password OK!");
        }
    }
}

TEST(CodePuzzles, TheTelevisionSaysErrorUntilTheRightCode) {
    CodePuzzle t(kPuzzles[0]);
    t.open();
    Tmainscreen& w = t.f.w();
    struct TStep {
        const char* typed;  // then Enter
        const char* left;   // in the box after Enter
    };
    // Each refusal empties the box; otherwise the third text would be added to what the second one
    // left.
    for (const TStep s : {TStep{"", ""}, TStep{"718k", ""}, TStep{"718K ", ""}}) {
        SCOPED_TRACE(std::string("\"") + s.typed + "\"");
        t.type(s.typed);
        t.key(vkReturn);
        EXPECT_EQ(w.Label4.caption(), "Error!");
        EXPECT_EQ(w.Edit1.text(), s.left);
        EXPECT_EQ(t.f.h.page(), 481);
        EXPECT_EQ(w.gameState.flag(17), 1);
        EXPECT_EQ(w.gameState.item(11), 0);
        EXPECT_TRUE(w.Edit1.visible());
    }
    // Typing the next try leaves the verdict as it is; editing keys edit.
    t.type("71");
    EXPECT_EQ(w.Label4.caption(), "Error!");
    // The box goes from 71 to 719, back to 71 and then to 718K.
    t.type("9");
    t.key(vkBack);
    t.type("8K");
    EXPECT_EQ(w.Edit1.text(), "718K");
    EXPECT_EQ(w.Label4.caption(), "Error!");
    t.key(vkReturn);
    EXPECT_TRUE(t.solved());
    EXPECT_EQ(w.Label4.caption(), "Password OK!");
}

TEST(CodePuzzles, AWrongSafeCodeSaysTheSafeStaysShutAndEmptiesTheBox) {
    CodePuzzle t(kPuzzles[1]);
    t.open();
    Tmainscreen& w = t.f.w();
    t.type("12345");
    t.key(vkReturn);
    EXPECT_EQ(t.f.h.page(), 631);
    EXPECT_EQ(t.f.h.phase(), phTyping);
    EXPECT_EQ(w.Edit2.text(), "");
    EXPECT_TRUE(w.Edit2.visible());
    EXPECT_EQ(w.gameState.flag(22), 1);
    EXPECT_EQ(w.gameState.item(13), 0);
    // Page 631 is still typing and Enter is taken only in free play, so its text must finish
    // before the second try, which is made without opening page 620 again.
    ASSERT_TRUE(t.f.h.settle());
    t.type("90527");
    t.key(vkReturn);
    EXPECT_TRUE(t.solved());
}

TEST(CodePuzzles, EnterDoesNothingUnlessThePuzzleIsArmed) {
    for (const TPuzzle& p : kPuzzles) {
        for (const int flag : {0, 2}) {
            SCOPED_TRACE(testing::Message() << p.what << ", flag " << flag);
            CodePuzzle t(p);
            t.open();
            ASSERT_TRUE(t.box().visible());
            // Changed only after the page is open, so the box is already on screen and the flag
            // alone decides what Enter does.
            t.f.w().gameState.flag(p.flag) = flag;
            t.type(p.flag == 17 ? "718K" : "90527");
            t.key(vkReturn);
            EXPECT_EQ(t.f.h.page(), p.closeUp);
            EXPECT_EQ(t.f.w().gameState.flag(p.flag), flag);
            EXPECT_EQ(t.f.w().gameState.item(p.item), 0);
            EXPECT_EQ(t.box().text(), p.flag == 17 ? "718K" : "90527");
            EXPECT_EQ(t.f.w().Label4.caption(), "");
        }
    }
}

// The box shows as soon as the close-up's picture is in, while its text still types;
// Enter then waits for free play, so that the next page is not entered in the middle
// of this one's steps.
TEST(CodePuzzles, EnterIsTakenOnlyInFreePlay) {
    for (const TPuzzle& p : kPuzzles) {
        SCOPED_TRACE(p.what);
        CodePuzzle t(p, true);
        // open() would play on to free play, so the page is entered directly and caught in its
        // typing phase.
        t.f.h.enter(p.closeUp);
        ASSERT_TRUE(t.f.runUntilPhase(phTyping));
        ASSERT_TRUE(t.box().visible());
        const std::string code = p.flag == 17 ? "718K" : "90527";
        t.type(code);
        t.key(vkReturn);
        EXPECT_EQ(t.f.h.page(), p.closeUp);
        EXPECT_EQ(t.f.h.phase(), phTyping);
        EXPECT_EQ(t.f.w().gameState.flag(p.flag), 1);
        EXPECT_EQ(t.box().text(), code);
        ASSERT_TRUE(t.f.h.settle());
        ASSERT_EQ(t.f.h.phase(), phIdle);
        // The code typed earlier is still in the box, so a second Enter is enough.
        t.key(vkReturn);
        EXPECT_TRUE(t.solved());
    }
}

}  // namespace
}  // namespace kiri
