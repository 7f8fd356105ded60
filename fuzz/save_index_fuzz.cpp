// Arbitrary bytes as the index of the slots, which a player can edit. The reader
// never fails as a whole: a line that is not CP932 gives an empty caption and a
// problem that names the file. Whatever captions it reads, a save must be able to
// write them back into an index that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "save/save_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kiri::TSaveIndex index = kiri::decodeSaveIndex(bytes, "savesys.cnt");
    if (index.problem && index.problem->find("savesys.cnt") == std::string::npos) std::abort();
    // A caption that cannot be written back would make every later save fail.
    const kiri::TSaveIndex again =
        kiri::decodeSaveIndex(kiri::encodeSaveIndex(index.labels), "savesys.cnt");
    if (again.problem || again.labels != index.labels) std::abort();
    return 0;
}
