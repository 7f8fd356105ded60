/*
 * Keeps a display, a taskbar and icons in plain members and writes each service call to the log
 * before acting on it, so refused and out-of-range requests are recorded too. The const queries
 * log as well, which is why `calls` is mutable.
 */
#include "platform/display_service.h"

#include <algorithm>

namespace kiri {

namespace {

std::string modeText(const TDisplayMode& mode) {
    return std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
           std::to_string(mode.bitsPerPixel);
}

}  // namespace

TRecordingDesktop::TRecordingDesktop(std::vector<TDisplayMode> modes, std::size_t current)
    : modes(std::move(modes)) {
    // The parameter has been moved from by now, so the list must be read through `this`. An index
    // past its end leaves the current mode at 0x0x0.
    if (current < this->modes.size()) this->current = this->modes[current];
}

TDisplayMode TRecordingDesktop::currentMode() const {
    calls.push_back("currentMode");
    return current;
}

std::optional<TDisplayMode> TRecordingDesktop::enumMode(int index) const {
    calls.push_back("enumMode " + std::to_string(index));
    // Listing n modes up to the empty answer logs n + 1 calls.
    if (index < 0 || static_cast<std::size_t>(index) >= modes.size()) return std::nullopt;
    return modes[static_cast<std::size_t>(index)];
}

bool TRecordingDesktop::changeMode(const TDisplayMode& mode) {
    calls.push_back("changeMode " + modeText(mode));
    // A mode must match in width, height and depth: with only 1024x768x32 listed, 1024x768x16 is
    // refused and the current mode stays.
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) return false;
    current = mode;
    return true;
}

void TRecordingDesktop::setTaskbarVisible(bool visible) {
    calls.push_back(std::string("setTaskbarVisible ") + (visible ? "1" : "0"));
    taskbarVisible = visible;
}

int TRecordingDesktop::desktopIconCount() const {
    calls.push_back("desktopIconCount");
    return static_cast<int>(icons.size());
}

TPoint TRecordingDesktop::desktopIconPosition(int index) const {
    calls.push_back("desktopIconPosition " + std::to_string(index));
    if (index < 0 || static_cast<std::size_t>(index) >= icons.size()) return {};
    return icons[static_cast<std::size_t>(index)];
}

void TRecordingDesktop::setDesktopIconPosition(int index, TPoint position) {
    calls.push_back("setDesktopIconPosition " + std::to_string(index) + " " +
                    std::to_string(position.x) + "," + std::to_string(position.y));
    if (index < 0 || static_cast<std::size_t>(index) >= icons.size()) return;
    icons[static_cast<std::size_t>(index)] = position;
}

}  // namespace kiri
