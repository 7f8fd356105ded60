// The game as the tests run it: story tables of the test's own, a data folder of
// small files made here, the fake music backend and the recording sound player,
// and a virtual clock to run the loop on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/phases.h"
#include "headless/virtual_loop.h"
#include "platform/application.h"
#include "platform/bmp_codec.h"
#include "ui/game.h"

namespace kiri::test {

using TBytes = std::vector<std::uint8_t>;

// Full-size tables, all rows empty until a test fills them.
struct TFixtureStory {
    std::vector<TPageRecord> pages = std::vector<TPageRecord>(kPageCount, TPageRecord{});
    std::vector<TMessageRecord> messages =
        std::vector<TMessageRecord>(kPageCount, TMessageRecord{});
    TScenario scenario{pages, messages};

    // A page whose message row is its own number, as in the game's content.
    TPageRecord& page(int n) {
        TPageRecord& p = pages.at(static_cast<std::size_t>(n));
        p.pageNo = n;
        p.messageNo = n;
        return p;
    }
    void text(int n, std::string_view cp932) {
        TMessageRecord& m = messages.at(static_cast<std::size_t>(n));
        m.index = n;
        m.text.length = static_cast<std::uint8_t>(cp932.size());
        for (std::size_t i = 0; i < cp932.size(); ++i)
            m.text.bytes[i] = static_cast<std::uint8_t>(cp932[i]);
    }
};

// A song the fake backend accepts: one note.
inline TBytes songFile() {
    TBytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    const TBytes track = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x40,
                          0x60, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    const TBytes head = {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track.size())};
    f.insert(f.end(), head.begin(), head.end());
    f.insert(f.end(), track.begin(), track.end());
    return f;
}

// A picture of one colour, with a square of another at (50, 50)-(150, 150).
inline TBytes bmpFile(int width, int height, TColor color, TColor square) {
    TBitmap b(width, height);
    b.canvas().brush.color = color;
    b.canvas().fillRect({0, 0, width, height});
    b.canvas().brush.color = square;
    b.canvas().fillRect({50, 50, 150, 150});
    return encodeBmp24(b);
}
inline TBytes bmpFile(int width, int height, TColor color) {
    return bmpFile(width, height, color, color);
}

// A ".dat" pack: each entry a little-endian length and a BMP file.
inline TBytes packFile(const std::vector<TBytes>& entries) {
    TBytes out;
    for (const TBytes& e : entries) {
        const auto n = static_cast<std::uint32_t>(e.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

// A data folder holding what the window's creation loads and the three tracks.
class TFixtureData {
public:
    TFixtureData() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("kiri-game-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        write("logo.bmp", bmpFile(64, 48, rgb(0x20, 0x40, 0x60)));
        for (const char* name :
             {"act.bmp", "look1.bmp", "get1.bmp", "hit1.bmp", "ask1.bmp", "item.bmp"})
            write(name, bmpFile(16, 8, clBlue));
        for (const char* name : {"idle1.bmp", "idle2.bmp", "idle3.bmp"})
            write(name, bmpFile(32, 32, clYellow));
        for (const char* name : {"bgm1.mid", "bgm2.mid", "bgm3.mid"}) write(name, songFile());
        // The opening's slides, small: each only the corner of the screen.
        for (int n = 2; n <= 13; ++n)
            write("t" + std::to_string(n) + ".dat", packFile({bmpFile(8, 6, rgb(n, n, n))}));
    }
    ~TFixtureData() { std::filesystem::remove_all(dir_); }
    TFixtureData(const TFixtureData&) = delete;
    TFixtureData& operator=(const TFixtureData&) = delete;

    void write(const std::string& name, const TBytes& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const std::string& name) const { std::filesystem::remove(dir_ / name); }
    std::string dir() const { return dir_.string() + "/"; }
    std::string path(const std::string& name) const { return dir() + name; }

private:
    std::filesystem::path dir_;
};

// The program started on a virtual clock: the main window, then the slot dialog.
struct TGameHarness {
    TFixtureStory story;
    TFixtureData data;
    TVirtualClock clock;
    TApplication app{clock};
    TFakeMusicBackend music;
    TRecordingSoundPlayer sounds;
    // Where the game keeps the player's settings; its own memory when null.
    TSettingsStorage* settings = nullptr;
    std::unique_ptr<TGame> game;

    // Starts the program; a test that changes the data folder first calls this itself.
    Tmainscreen& start() {
        game = std::make_unique<TGame>(app, story.scenario, music, sounds, data.dir(),
                                       TStoredPictures{}, std::nullopt, TCopy::Working, settings);
        return game->mainscreen;
    }
    Tmainscreen& w() { return game->mainscreen; }
    TStoryGlobals& s() { return game->mainscreen.story; }
    int& phase() { return game->mainscreen.story.phase; }
    int& page() { return game->mainscreen.gameState.currentPage(); }

    // Runs every deadline up to `ms` milliseconds from now.
    void runFor(double ms) {
        runVirtualLoop(app, clock, clock.now() + static_cast<TMicros>(ms * 1000));
    }
    // Runs until the loop has nothing left to do (at most `ms`); false if it had.
    bool settle(double ms = 60000) {
        runFor(ms);
        return !app.nextDeadline().has_value();
    }
    // Starts the game and goes to the title as a click on the logo does.
    Tmainscreen& startAtTitle() {
        start();
        click(w().Image2);
        runFor(100);
        return w();
    }
    // Enters `n` as the room rules and the title do, inside an input handler:
    // phase 0, then page entry.
    void enter(int n) {
        page() = n;
        phase() = phIdle;
        w().engine.enterPage();
        TInputEvent e = mouseEvent(TInputKind::MouseMove, w(), 639, 479);
        e.time = clock.now();
        app.deliver(e);  // input arms the next idle call, as any handler's does
    }
    // Mouse input at a point of the window's client area.
    void mouse(TInputKind kind, int x, int y, TMouseButton button = TMouseButton::Left) {
        TInputEvent e = mouseEvent(kind, w(), x, y + w().menuBarHeight(), button);
        e.time = clock.now();
        app.deliver(e);
    }
    void clickAt(int x, int y) {
        mouse(TInputKind::MouseMove, x, y);
        mouse(TInputKind::MouseDown, x, y);
        mouse(TInputKind::MouseUp, x, y);
    }
    void click(TControl& control) {
        const TRect r = control.boundsRect();
        clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::string errorText() const {
        const TMessageBox* box = app.openBox();
        return box != nullptr ? box->text : std::string();
    }
};

}  // namespace kiri::test
