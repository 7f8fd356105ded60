#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"

namespace kiri {

namespace {

// One conversion through a fresh iconv descriptor: conversions are rare (a piece
// of text before it is drawn, a save index), so there is nothing worth caching.
std::string convert(std::string_view in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw EPlatformError(std::string("文字コード ") + from + " から " + to +
                             " への変換は使えません");
    }
    std::string out(in.size() * 2 + 8, '\0');
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t done = 0;
    for (;;) {
        char* outPtr = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        done = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ: a byte sequence (or a character) the other side cannot hold;
        // EINVAL: the input ends inside a character, such as a lone lead byte.
        iconv_close(cd);
        throw EPlatformError("文字コードの変換に失敗しました");
    }
    iconv_close(cd);
    out.resize(done);
    return out;
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    return convert(cp932, "UTF-8", "CP932");
}

std::string utf8ToCp932(std::string_view utf8) {
    return convert(utf8, "CP932", "UTF-8");
}

}  // namespace kiri
