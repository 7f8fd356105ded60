// The log of lines read at its largest: a thousand pages kept, each of the longest
// text a page can hold (255 bytes, five strip lines) under a speaker's tag. The
// figures: the time to open it (building its lines), the time to compose the
// window with it open, and the memory it holds while open, besides the fixed
// table of page numbers the game keeps all along.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/compositor.h"
#include "platform/form.h"
#include "ui/log_view.h"
#include "ui/text_log.h"

namespace {

using namespace kiri;

// 127 times あ and one half-width letter: 255 bytes of CP932.
const std::string kLongestText = [] {
    std::string text;
    for (int i = 0; i < 127; ++i) text += "\x82\xa0";
    return text + "a";
}();

std::vector<TLogEntry> largestEntries() {
    return std::vector<TLogEntry>(TTextLog::kCapacity,
                                  TLogEntry{"【？？】", kLongestText, rgb(0xFF, 0xAA, 0xFF)});
}

TFont stripFont() {
    TFont font;
    font.name = "ＭＳ 明朝";
    font.setSizePoints(13);
    font.bold = true;
    return font;
}

struct TLogWindow {
    TVirtualClock clock;
    TApplication app{clock};
    TForm form{app, "mainscreen"};
    TLogView log{form, "LogView"};

    TLogWindow() {
        form.setClientSize(640, 480);
        form.show();
    }
    void open() { log.open(largestEntries(), {8, 8, 501, 473}, stripFont(), 52, 20); }
};

void BM_OpenLargestLog(benchmark::State& state) {
    TLogWindow w;
    const std::size_t before = mallinfo2().uordblks;
    w.open();
    const std::size_t held = mallinfo2().uordblks - before;
    for (auto _ : state) w.open();
    state.counters["rows"] = w.log.rowCount();
    state.counters["heap_bytes_while_open"] = static_cast<double>(held);
    state.counters["page_table_bytes"] = sizeof(TTextLog);
}
BENCHMARK(BM_OpenLargestLog)->Unit(benchmark::kMillisecond);

void BM_ComposeWithLogOpen(benchmark::State& state) {
    TLogWindow w;
    w.open();
    TCompositor compositor(w.app);
    TBitmap frame;
    for (auto _ : state) {
        w.form.invalidate();
        compositor.composeWindow(w.form, frame);
    }
}
BENCHMARK(BM_ComposeWithLogOpen)->Unit(benchmark::kMillisecond);

}  // namespace
