// The toolkit reports failures as one exception type carrying the platform's own
// message text, which the application's error box shows as it stands.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kiri {

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    EPlatformError(const std::string& message, std::string fileName)
        : std::runtime_error(message), fileName_(std::move(fileName)) {}

    // The file the failure concerns, or empty. Several messages name no file (a
    // stream cut short, a picture that is not one), so a step that fails on two
    // different files is told apart by this, not by its text.
    const std::string& fileName() const { return fileName_; }
    // A reader names the file it was reading when a failure inside it did not.
    void setFileIfNone(const std::string& fileName) {
        if (fileName_.empty()) fileName_ = fileName;
    }

private:
    std::string fileName_;
};

// "ファイル %s は開けません": a file that could not be opened, with its full name.
EPlatformError fileOpenError(const std::string& fileName);
// "ストリームからの読み込みエラー": a stream ended before the bytes it had to give.
EPlatformError streamReadError();
// "ビットマップイメージが不正です": bytes that are not a valid bitmap.
EPlatformError invalidBitmapError();

}  // namespace kiri
