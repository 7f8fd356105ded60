// Decoding a scene-sized picture (480x360) from memory at the two depths the game's
// files use: our reader, and SDL's loader beside it when SDL is there. SDL keeps an
// 8-bit file as an 8-bit surface, so its 8-bit figure is also given with the
// conversion to the 24-bit picture our reader delivers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bmp_codec.h"

#if KIRIMIYA_BENCH_SDL
#include <SDL.h>
#endif

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr int kWidth = 480;
constexpr int kHeight = 360;

TBytes picture24() {
    kiri::TBitmap b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int i = 0; i < kWidth * 3; ++i)
            b.scanLine(y)[i] = static_cast<std::uint8_t>(i * 7 + y * 3);
    return kiri::encodeBmp24(b);
}

// Our writer only writes 24 bits, so the 8-bit file is put together here.
TBytes picture8() {
    constexpr std::uint32_t offBits = 14 + 40 + 256 * 4;
    constexpr std::uint32_t imageSize = kWidth * kHeight;  // rows need no padding at 480
    TBytes f;
    auto put = [&f](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) f.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put('B' | 'M' << 8, 2);
    put(offBits + imageSize, 4);
    put(0, 4);
    put(offBits, 4);
    put(40, 4);
    put(kWidth, 4);
    put(kHeight, 4);
    put(1, 2);
    put(8, 2);
    for (std::uint32_t v : {0u, imageSize, 0u, 0u, 0u, 0u}) put(v, 4);
    for (std::uint32_t i = 0; i < 256; ++i) put(i | (255 - i) << 8 | (i * 7 & 255) << 16, 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) f.push_back(static_cast<std::uint8_t>(x / 4 + y * 3));
    return f;
}

const TBytes& fileOf(int bpp) {
    static const TBytes f24 = picture24();
    static const TBytes f8 = picture8();
    return bpp == 24 ? f24 : f8;
}

void ours(benchmark::State& state, int bpp) {
    const TBytes& file = fileOf(bpp);
    for (auto _ : state) {
        kiri::TBitmap b = kiri::decodeBmp(file);
        benchmark::DoNotOptimize(b.bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK_CAPTURE(ours, bpp24, 24);
BENCHMARK_CAPTURE(ours, bpp8, 8);

#if KIRIMIYA_BENCH_SDL

SDL_Surface* sdlLoad(const TBytes& file) {
    return SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
}

// SDL's picture as blue-green-red rows, for checking both readers agree.
bool sameAsOurs(SDL_Surface* loaded, const TBytes& file) {
    SDL_Surface* bgr = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_BGR24, 0);
    const kiri::TBitmap b = kiri::decodeBmp(file);
    bool same = bgr != nullptr && bgr->w == b.width() && bgr->h == b.height();
    for (int y = 0; same && y < b.height(); ++y)
        same = std::memcmp(static_cast<const std::uint8_t*>(bgr->pixels) + y * bgr->pitch,
                           b.scanLine(y), b.stride()) == 0;
    SDL_FreeSurface(bgr);
    return same;
}

void sdl(benchmark::State& state, int bpp, bool to24) {
    const TBytes& file = fileOf(bpp);
    SDL_Surface* check = sdlLoad(file);
    if (check == nullptr || !sameAsOurs(check, file)) state.SkipWithError("SDL disagrees with us");
    SDL_FreeSurface(check);
    for (auto _ : state) {
        SDL_Surface* s = sdlLoad(file);
        if (to24) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_BGR24, 0);
            SDL_FreeSurface(s);
            s = converted;
        }
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK_CAPTURE(sdl, bpp24, 24, false);
BENCHMARK_CAPTURE(sdl, bpp8, 8, false);
BENCHMARK_CAPTURE(sdl, bpp8_to24, 8, true);

#endif

}  // namespace
