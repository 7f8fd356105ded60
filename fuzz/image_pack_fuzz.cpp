// Arbitrary bytes as a pack file, read entry after entry until one fails. The
// failure must be the stream-read or the invalid-bitmap error, and the target of
// the failed read must keep the picture it had.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/image_pack.h"

namespace {

// One anonymous in-memory file for the whole run, rewritten for every input; the
// reader opens it by name like any pack.
struct TPackFile {
    int fd = memfd_create("pack", 0);
    std::string name = "/proc/self/fd/" + std::to_string(fd);
};

bool expectedFailure(std::string_view message) {
    return message == kiri::streamReadError().what() ||
           message == kiri::invalidBitmapError().what();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TPackFile pack;
    if (pack.fd < 0 || ftruncate(pack.fd, 0) != 0 ||
        pwrite(pack.fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    kiri::TImagePackReader reader(pack.name);  // an open failure escapes: a finding
    kiri::TBitmap target;
    for (;;) {
        const kiri::TBitmap before = target;
        try {
            reader.readNext(target);
        } catch (const kiri::EPlatformError& e) {
            if (!expectedFailure(e.what()) || !samePixels(target, before)) std::abort();
            return 0;
        }
    }
}
