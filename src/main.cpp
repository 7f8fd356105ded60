// Entry point. One copy of the game runs at a time; a second start ends at once.
// Until the windowed driver exists, a start runs the game's window headless on a
// virtual clock up to the title screen, writes that frame as a BMP beside the
// program, and says what it did.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/phases.h"
#include "engine/scenario.h"
#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/bmp_codec.h"
#include "platform/compositor.h"
#include "ui/builtin_pictures.h"
#include "ui/game.h"
#include "ui/single_instance.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path programDir =
        fs::absolute(argc > 0 ? fs::path(argv[0]) : fs::path("kirimiya")).parent_path();

    const kiri::TSingleInstance instance;
    if (!instance.alone()) return 0;

    kiri::TVirtualClock clock;
    kiri::TApplication app(clock);
    kiri::TFakeMusicBackend music;
    kiri::TRecordingSoundPlayer sounds;
    const kiri::TScenario story(kiri::PageData, kiri::Pagemes);
    kiri::TStoredPictures pictures;
    pictures.windowIcon = kiri::windowIconPixels();
    for (int i = 1; i <= kiri::kItemCount; ++i)
        pictures.itemIcons[static_cast<std::size_t>(i - 1)] = kiri::itemIconPixels(i);
    kiri::TGame game(app, story, music, sounds, (programDir / "data").string(), pictures);
    while (game.mainscreen.story.phase != kiri::phTitle && clock.now() < kiri::millis(60000)) {
        const auto deadline = app.nextDeadline();
        if (!deadline) break;
        clock.advanceTo(*deadline);
        app.advance();
    }

    kiri::TBitmap frame;
    kiri::TCompositor(app).composeWindow(game.mainscreen, frame);
    const fs::path out = programDir / "smoke.bmp";
    const auto bytes = kiri::encodeBmp24(frame);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::printf("霧宮館の謎: headless smoke start; ran the window to the title (phase %d): %s\n",
                game.mainscreen.story.phase, out.string().c_str());
    return 0;
}
