#include "ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kiri {

namespace {

std::string defaultLockDir() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    return "/tmp";
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& lockDir) {
    // The lock goes with the process: a game that crashed leaves no stale lock.
    const std::string path =
        (lockDir.empty() ? defaultLockDir() : lockDir) + "/kirimiya-Tmainscreen.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        alone_ = errno != EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

TSingleInstance::~TSingleInstance() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace kiri
