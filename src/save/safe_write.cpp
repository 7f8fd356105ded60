#include "save/safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/errors.h"
#include "platform/text_file.h"

namespace kiri {

namespace {

namespace fs = std::filesystem;

class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeTemporary(const std::string& name, std::string_view bytes) {
    TFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return false;
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) return false;
    return fd.close();
}

// The rename itself is made durable by flushing the folder that holds the name.
void syncFolder(const fs::path& folder) {
    TFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// The old file stays readable under its backup name: a hard link where the file
// system has them, else a copy.
bool keepBackup(const std::string& fileName) {
    std::error_code ec;
    if (!fs::exists(fileName, ec)) return !ec;
    const std::string backup = backupName(fileName);
    fs::remove(backup, ec);
    fs::create_hard_link(fileName, backup, ec);
    if (!ec) return true;
    return fs::copy_file(fileName, backup, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

std::string backupName(const std::string& fileName) {
    return fileName + ".bak";
}

void writeFileSafely(const std::string& fileName, std::string_view bytes) {
    const fs::path path(fileName);
    const std::string temporary =
        (path.parent_path() / ("." + path.filename().string() + ".new")).string();
    const auto fail = [&] {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return EPlatformError(fileCreateMessage(fileName));
    };
    if (!writeTemporary(temporary, bytes) || !keepBackup(fileName)) throw fail();
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) throw fail();
    syncFolder(path.parent_path());
}

}  // namespace kiri
