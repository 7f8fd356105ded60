// Screenshots: the game's picture as a PNG file, named by the date and time it was
// taken. Where the file goes is a sink's business: on the desktop a folder of the
// player's pictures; the browser build hands the file to the browser as a download
// with a sink of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/clock.h"

namespace kiri {

class TScreenshotSink {
public:
    virtual ~TScreenshotSink() = default;
    // Keeps the PNG file under `fileName`, or a name like it when that is taken;
    // says where it went. Throws EPlatformError when it cannot.
    virtual std::string keep(std::span<const std::uint8_t> png, const std::string& fileName) = 0;
};

// The folder of the player's pictures, then "kirimiya/": $XDG_PICTURES_DIR, else
// the XDG_PICTURES_DIR of the user's dirs file ($XDG_CONFIG_HOME/user-dirs.dirs,
// or ~/.config/user-dirs.dirs), else ~/Pictures. Relative paths count as unset.
// Ends with a separator; empty when no home is known.
std::string screenshotFolder();

// "kirimiya_2005-03-14_15-07-09.png"
std::string screenshotName(const TDateTime& at);

// Writes into a folder, making it when missing. A file already there is never
// replaced: a second picture within the same second is "NAME-2.png", and so on.
class TPictureFolder final : public TScreenshotSink {
public:
    explicit TPictureFolder(std::string folder);
    std::string keep(std::span<const std::uint8_t> png, const std::string& fileName) override;

private:
    std::string folder_;
};

}  // namespace kiri
