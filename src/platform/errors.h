// The toolkit reports failures as one exception type carrying the platform's own
// message text, which the application's error box shows as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace kiri {

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "ファイル %s は開けません": a file that could not be opened, with its full name.
EPlatformError fileOpenError(const std::string& fileName);
// "ストリームからの読み込みエラー": a stream ended before the bytes it had to give.
EPlatformError streamReadError();
// "ビットマップイメージが不正です": bytes that are not a valid bitmap.
EPlatformError invalidBitmapError();

}  // namespace kiri
