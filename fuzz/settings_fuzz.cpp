// Arbitrary bytes as the player's settings file, which the player may edit and a
// crash or a full disk may damage. The reader never fails as a whole: a file it
// cannot take gives the defaults and a problem. Settings it takes are written back
// into a file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kiri::TSettingsRead read = kiri::readSettings(bytes);
    if (read.problem) {
        if (read.settings != kiri::TSettings{}) std::abort();
        return 0;
    }
    const kiri::TSettingsRead again = kiri::readSettings(kiri::settingsText(read.settings));
    if (again.problem || again.settings != read.settings) std::abort();
    return 0;
}
