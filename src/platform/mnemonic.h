// Captions with a mnemonic: "ﾌｧｲﾙ(&F)" shows "ﾌｧｲﾙ(F)" with the F underlined, and
// Alt+F picks it. "&&" stands for a plain ampersand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kiri {

struct TMnemonicText {
    std::string text;  // the caption as shown
    // Byte range in `text` of the underlined character; empty when there is none.
    std::size_t markStart = 0;
    std::size_t markEnd = 0;
    // The mnemonic in upper case (ASCII letters and digits only), or 0.
    char32_t key = 0;
};

TMnemonicText parseMnemonic(std::string_view caption);

}  // namespace kiri
