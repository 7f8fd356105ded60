#include "frontend/sdl/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kiri {

std::string singleInstanceLockFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/kirimiya.lock";
    return "/tmp/kirimiya-" + std::to_string(getuid()) + ".lock";
}

bool acquireSingleInstance(const std::string& lockFile) {
    // No symbolic links: in a shared folder like /tmp another user could plant one.
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return true;  // the descriptor stays open: the lock lasts as long as we do
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
}

}  // namespace kiri
