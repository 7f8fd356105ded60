#include "save/safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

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
    const std::string backup = backupName(fileName);
    fs::remove(backup, ec);
    fs::create_hard_link(fileName, backup, ec);
    if (!ec) return true;
    return fs::copy_file(fileName, backup, fs::copy_options::overwrite_existing, ec) && !ec;
}

std::string temporaryName(const std::string& fileName) {
    const fs::path path(fileName);
    return (path.parent_path() / ("." + path.filename().string() + ".new")).string();
}

}  // namespace

std::string backupName(const std::string& fileName) {
    return fileName + ".bak";
}

void writeFilesSafely(std::span<const TNewFile> files) {
    struct TStep {
        const TNewFile* file;
        std::string temporary;
        bool existed = false;
        bool replaced = false;
    };
    std::vector<TStep> steps;
    for (const TNewFile& file : files) steps.push_back({&file, temporaryName(file.fileName)});

    // Puts back every file replaced so far (from its backup, or by removing it when
    // it is new) and removes the temporary files.
    const auto fail = [&](const TStep& failed) {
        std::error_code ignored;
        for (const TStep& step : steps) {
            const std::string& name = step.file->fileName;
            if (step.replaced && step.existed)
                ::rename(backupName(name).c_str(), name.c_str());
            else if (step.replaced)
                fs::remove(name, ignored);
            fs::remove(step.temporary, ignored);
        }
        return EPlatformError(fileCreateMessage(failed.file->fileName));
    };
    // Every new file is on the disk before any old one is touched: a full disk
    // stops the whole save here.
    for (TStep& step : steps)
        if (!writeTemporary(step.temporary, step.file->bytes)) throw fail(step);
    for (TStep& step : steps) {
        std::error_code ec;
        step.existed = fs::exists(step.file->fileName, ec);
        if (ec || (step.existed && !keepBackup(step.file->fileName))) throw fail(step);
    }
    for (TStep& step : steps) {
        if (::rename(step.temporary.c_str(), step.file->fileName.c_str()) != 0) throw fail(step);
        step.replaced = true;
    }
    for (const TStep& step : steps) syncFolder(fs::path(step.file->fileName).parent_path());
}

}  // namespace kiri
