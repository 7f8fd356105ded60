// Arbitrary bytes into the BMP reader. A file it refuses must be refused with the
// invalid-bitmap error and nothing else; a picture it takes must come back
// unchanged through our writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bmp_codec.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiri::TBitmap picture;
    try {
        picture = kiri::decodeBmp({data, size});
    } catch (const kiri::EPlatformError& e) {
        if (std::string_view(e.what()) != kiri::invalidBitmapError().what()) std::abort();
        return 0;
    }
    if (!samePixels(kiri::decodeBmp(kiri::encodeBmp24(picture)), picture)) std::abort();
    return 0;
}
