// Plays one song through the real program's sound path (SDL, SDL_mixer and
// FluidSynth, as the game drives them) for a number of seconds, then exits. Run on
// SDL's disk audio driver, the device's output lands in a file: scripts/record-music
// makes WAVs of our songs that way, to hear and to compare what a change did.
//
// usage: record_music DATA_DIR SONG SECONDS
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "frontend/sdl/fluid_music.h"
#include "frontend/sdl/sdl_audio.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: record_music DATA_DIR SONG SECONDS\n");
        return 2;
    }
    std::vector<std::string> soundfonts = kiri::defaultSoundfonts();
    soundfonts.insert(soundfonts.begin(),
                      (std::filesystem::path(argv[1]) / kiri::kMusicSoundfont).string());
    kiri::TSdlAudio audio(std::move(soundfonts));
    if (audio.silent()) return 1;
    audio.music().open(argv[2]);
    if (!audio.music().play()) {
        std::fprintf(stderr, "record_music: %s does not play\n", argv[2]);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(argv[3])));
    return 0;
}
