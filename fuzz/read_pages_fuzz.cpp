// Arbitrary bytes as the file of read pages. A file the reader cannot take leaves
// no page read; pages it takes are written back, at the story's page count, into a
// file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kiri::TReadPages::TRead read = kiri::TReadPages::fromBytes(bytes);
    if (read.problem) {
        if (read.pages.count() != 0) std::abort();
        return 0;
    }
    const kiri::TReadPages::TRead again = kiri::TReadPages::fromBytes(read.pages.bytes());
    if (again.problem || !(again.pages == read.pages)) std::abort();
    return 0;
}
