/*
 * Splits a caption into the text to show, the byte range to underline and the key, in one pass.
 * "ﾌｧｲﾙ(&F)" gives a mark from 13 to 14, as each kana takes 3 bytes. An '&' at the very end is
 * kept as text.
 */
#include "platform/mnemonic.h"

#include <algorithm>

#include "platform/utf8.h"

namespace kiri {

TMnemonicText parseMnemonic(std::string_view caption) {
    TMnemonicText out;
    out.text.reserve(caption.size());
    bool marked = false;
    for (std::size_t i = 0; i < caption.size();) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            if (caption[i + 1] == '&') {
                out.text += '&';
                i += 2;
                continue;
            }
            ++i;
            // Limited to the bytes left, so a cut-off character cannot reach past the caption.
            const std::size_t len = std::min(
                utf8SequenceLength(static_cast<unsigned char>(caption[i])), caption.size() - i);
            // Only the first mark counts; later ones are just removed.
            if (!marked) {
                marked = true;
                out.markStart = out.text.size();
                out.markEnd = out.markStart + len;
                const char c = caption[i];
                if (len == 1 &&
                    ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
                    out.key = static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                }
            }
            out.text.append(caption.substr(i, len));
            i += len;
            continue;
        }
        out.text += caption[i];
        ++i;
    }
    return out;
}

}  // namespace kiri
