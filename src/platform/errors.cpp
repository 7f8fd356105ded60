/*
 * Builds exceptions and returns them without throwing, leaving the throw to the caller; only the
 * open failure carries a file name.
 */
#include "platform/errors.h"

namespace kiri {

EPlatformError fileOpenError(const std::string& fileName) {
    return EPlatformError("ファイル " + fileName + " は開けません", fileName);
}

EPlatformError streamReadError() {
    return EPlatformError("ストリームからの読み込みエラー");
}

EPlatformError invalidBitmapError() {
    return EPlatformError("ビットマップイメージが不正です");
}

}  // namespace kiri
