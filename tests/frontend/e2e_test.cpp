// The real program on a virtual X display: it opens its window, centred, at the
// size of its frame (times the desktop's scale), with its menu bar; a click on the
// bar opens a menu; a second start ends at once without a word; asked to end, it
// ends cleanly. Skipped where Xvfb, xdotool or ImageMagick is not installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace kiri {
namespace {

bool installed(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A binary PPM (P6) as ImageMagick writes it.
struct TScreenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255)
            return false;
        in.get();
        rgb.resize(static_cast<std::size_t>(width) * height * 3);
        return static_cast<bool>(
            in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())));
    }
    // 0xRRGGBB, as the scripts' pixel checks write colours.
    std::uint32_t at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    }
};

// `KEY=VALUE` lines, as xdotool's --shell output and our script write them.
std::map<std::string, std::string> keyValues(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// Everything that needs the display runs in one script under xvfb-run; the test
// then reads what it left behind.
constexpr const char* kScript = R"sh(
out=$1; bin=$2; data=$3
# The program as a player starts it: its own lock folder and settings, SDL's own
# choice of devices (the other tests run on SDL's dummy ones).
export XDG_RUNTIME_DIR=$out/run XDG_CONFIG_HOME=$out/config
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
"$bin" --data "$data" >"$out/first.out" 2>"$out/first.err" & pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --classname kirimiya | head -n 1)
if [ -z "$wid" ]; then echo "window=none" >>"$out/result"; kill $pid; exit 0; fi
echo "name=$(xdotool getwindowname "$wid")" >>"$out/result"
xdotool getwindowgeometry --shell "$wid" >"$out/geometry"
cat "$out/geometry" >>"$out/result"
. "$out/geometry"
# The first frame is painted as soon as the window maps; look until it shows.
for i in $(seq 1 50); do
  import -window root -depth 8 "$out/before.ppm"
  [ "$(convert "$out/before.ppm" -format "%[hex:p{$((X + WIDTH - 4)),$((Y + 4))}]" info:)" \
    != "000000" ] && break
done
# A click on the first menu of the bar opens its drop-down.
scale=${GDK_SCALE:-1}
xdotool mousemove --window "$wid" $((20 * scale)) $((10 * scale)) click 1
"$bin" --data "$data" >"$out/second.out" 2>"$out/second.err"
echo "second=$?" >>"$out/result"
kill -0 $pid 2>/dev/null && echo "aliveAfterClick=1" >>"$out/result"
import -window root -depth 8 "$out/after.ppm"
kill -TERM $pid
wait $pid
echo "status=$?" >>"$out/result"
)sh";

// The desktop's scale factor (GDK_SCALE here; on other desktops their resources):
// at 2 every pixel of the game is a square of four on the screen, and the pointer
// still hits what it shows.
struct TDesktop {
    int scale;
    int width;
    int height;
};

TEST(EndToEnd, TheProgramShowsItsWindowTakesAClickAndRunsOnce) {
    for (const char* tool : {"xvfb-run", "xauth", "xdotool", "import", "convert"}) {
        if (!installed(tool)) {
            GTEST_SKIP() << tool << " is missing; scripts/install-deps installs Xvfb, xauth, "
                         << "xdotool and ImageMagick for this test";
        }
    }
    for (const TDesktop desktop : {TDesktop{1, 1024, 768}, TDesktop{2, 1600, 1200}}) {
        SCOPED_TRACE("scale " + std::to_string(desktop.scale));
        const int s = desktop.scale;
        test::TTempDir dir;
        std::filesystem::create_directories(dir.path() / "run");
        const std::string script = dir.write("run.sh", {kScript, kScript + std::strlen(kScript)});
        const std::string command =
            "GDK_SCALE=" + std::to_string(s) + " timeout 120 xvfb-run -a -s '-screen 0 " +
            std::to_string(desktop.width) + "x" + std::to_string(desktop.height) + "x24' sh " +
            script + " " + dir.path().string() + " " + KIRIMIYA_BINARY + " " + KIRIMIYA_DATA_DIR +
            " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        auto result = keyValues(readAll(dir.path() / "result"));
        ASSERT_NE(result["window"], "none") << "no window appeared";
        EXPECT_EQ(result["name"], "霧宮館の謎");
        const int width = std::atoi(result["WIDTH"].c_str());
        const int height = std::atoi(result["HEIGHT"].c_str());
        const int x = std::atoi(result["X"].c_str());
        const int y = std::atoi(result["Y"].c_str());
        // The client area and the menu bar above it.
        EXPECT_EQ(width, 640 * s);
        EXPECT_EQ(height, (480 + 20) * s);
        EXPECT_EQ(x, (desktop.width - width) / 2);
        EXPECT_EQ(y, (desktop.height - height) / 2);

        // A second copy ends at once, silently, and the first keeps running.
        EXPECT_EQ(result["second"], "0");
        EXPECT_EQ(readAll(dir.path() / "second.out"), "");
        EXPECT_EQ(readAll(dir.path() / "second.err"), "");
        EXPECT_EQ(result["aliveAfterClick"], "1");
        // Asked to end from outside, it closes its window and ends normally.
        EXPECT_EQ(result["status"], "0") << readAll(dir.path() / "first.err");

        TScreenshot before;
        TScreenshot after;
        ASSERT_TRUE(before.read(dir.path() / "before.ppm"));
        ASSERT_TRUE(after.read(dir.path() / "after.ppm"));
        ASSERT_EQ(before.width, desktop.width);
        for (const TScreenshot* shot : {&before, &after}) {
            // Around the window the empty screen; at the right end of the menu bar
            // the classic grey of the window's face.
            EXPECT_EQ(shot->at(x - 1, y), 0x000000u);
            EXPECT_EQ(shot->at(x + width, y + height - 1), 0x000000u);
            EXPECT_EQ(shot->at(x + width - 4 * s, y + 4 * s), 0xC0C0C0u);
        }
        // Under the first menu's caption its drop-down shows, grey, after the click.
        for (const int d : {0, s - 1}) {
            EXPECT_NE(before.at(x + 10 * s + d, y + 28 * s + d), 0xC0C0C0u);
            EXPECT_EQ(after.at(x + 10 * s + d, y + 28 * s + d), 0xC0C0C0u);
        }
    }
}

// The player's settings of an earlier run: on a desktop that scales by 2, a window
// scale of 1 kept in the settings makes the window the frame's own size.
constexpr const char* kScaleScript = R"sh(
out=$1; bin=$2; data=$3
export XDG_RUNTIME_DIR=$out/run XDG_CONFIG_HOME=$out/config
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
"$bin" --data "$data" >"$out/first.out" 2>"$out/first.err" & pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --classname kirimiya | head -n 1)
if [ -z "$wid" ]; then echo "window=none" >>"$out/result"; kill $pid; exit 0; fi
sleep 1
xdotool getwindowgeometry --shell "$wid" >>"$out/result"
kill -TERM $pid
wait $pid
echo "status=$?" >>"$out/result"
)sh";

TEST(EndToEnd, TheWindowScaleOfTheLastRunIsRestored) {
    for (const char* tool : {"xvfb-run", "xauth", "xdotool"}) {
        if (!installed(tool)) GTEST_SKIP() << tool << " is missing";
    }
    test::TTempDir dir;
    std::filesystem::create_directories(dir.path() / "run");
    std::filesystem::create_directories(dir.path() / "config" / "kirimiya");
    const std::string settings = "[kirimiya]\nversion=1\nscale=1\n";
    dir.write("config/kirimiya/settings.ini", {settings.begin(), settings.end()});
    const std::string script =
        dir.write("run.sh", {kScaleScript, kScaleScript + std::strlen(kScaleScript)});
    const std::string command =
        "GDK_SCALE=2 timeout 120 xvfb-run -a -s '-screen 0 1600x1200x24' sh " + script + " " +
        dir.path().string() + " " + KIRIMIYA_BINARY + " " + KIRIMIYA_DATA_DIR + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto result = keyValues(readAll(dir.path() / "result"));
    ASSERT_NE(result["window"], "none") << "no window appeared";
    EXPECT_EQ(result["WIDTH"], "640");
    EXPECT_EQ(result["HEIGHT"], "500");
    EXPECT_EQ(result["status"], "0") << readAll(dir.path() / "first.err");
    EXPECT_EQ(readAll(dir.path() / "first.err").find("settings"), std::string::npos);
    // Nothing changed, so nothing was written.
    EXPECT_EQ(readAll(dir.path() / "config" / "kirimiya" / "settings.ini"), settings);
}

}  // namespace
}  // namespace kiri
