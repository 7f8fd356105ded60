// The two code puzzles: the television's code, typed in the close-up of the owner's
// desk, and the push-button safe's number. Each is armed by a room rule (its story
// flag at 1); Enter in its box tests the code. A right code gives a jewel, a wrong
// one empties the box and lets the player try again as often as they like.
#pragma once

#include <string_view>

#include "platform/input_event.h"

namespace kiri {

class TActionPanel;
class TEdit;
class TLabel;

// The accepted codes: exactly the half-width form or the full-width one, byte for
// byte (no trimming, no case folding, no mixing of the two widths).
bool televisionCodeAccepted(std::string_view text);
bool safeCodeAccepted(std::string_view text);

class TCodePuzzles {
public:
    TCodePuzzles(TActionPanel& panel, TEdit& Edit1, TEdit& Edit2, TLabel& Label4)
        : panel_(panel), Edit1_(Edit1), Edit2_(Edit2), Label4_(Label4) {}

    void Edit1KeyDown(TKey& key);
    void Edit2KeyDown(TKey& key);
    // Enter never reaches either box.
    static void EditKeyPress(char32_t& key);

private:
    TActionPanel& panel_;
    TEdit& Edit1_;
    TEdit& Edit2_;
    TLabel& Label4_;
};

}  // namespace kiri
