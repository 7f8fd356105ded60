// Composing the whole main window, 640x480 under a menu bar, with 40 controls laid
// out like the play screen: the scene and message strip, the action panel, 18
// inventory icons, labels with text, edit boxes and the wait icon. Every frame is
// drawn in full, as after a change; the second figure is the cost of asking when
// nothing changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "headless/virtual_clock.h"
#include "platform/application.h"
#include "platform/compositor.h"
#include "platform/edit.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/paint_box.h"
#include "platform/raster.h"

namespace {

using namespace kiri;

// A shown form filled with controls, built anew by each benchmark. The order of the members
// counts: the application takes the clock and the form takes the application, so each exists
// before its user, and the controls, declared last, are destroyed while their form is still alive.
struct TPlayScreen {
    TVirtualClock clock;
    TApplication app{clock};
    TForm form{app, "mainscreen"};
    TMainMenu menu;
    std::vector<std::unique_ptr<TControl>> controls;

    // The screen owns the control and the caller gets a plain reference. That reference outlives
    // later additions, because growing the vector moves the pointers and not the controls.
    template <typename T>
    T& add(const std::string& name, int left, int top, int width, int height) {
        auto control = std::make_unique<T>(form, name);
        control->setBounds(left, top, width, height);
        T& ref = *control;
        controls.push_back(std::move(control));
        return ref;
    }

    TImage& picture(const std::string& name, TRect r, TColor color) {
        TImage& image = add<TImage>(name, r.left, r.top, r.width(), r.height());
        TBitmap& p = image.picture();
        p.setSize(r.width(), r.height());
        // Only the low eight bits of the colour vary, so the picture is patterned but the same on
        // every run: at x 10, y 20 the sum 270 is cut to 14, and 0x406080 becomes 0x40608E.
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                p.canvas().setPixel(x, y, color ^ static_cast<TColor>((x * 13 + y * 7) & 0xFF));
        return image;
    }

    TPlayScreen() {
        form.setClientSize(640, 480);
        form.setColor(clBlack);
        form.show();
        menu.add("File1", "ﾌｧｲﾙ(&F)").add("Exit1", "終了(&X)");
        menu.add("sys", "ｼｽﾃﾑ(&C)").add("save", "ｾｰﾌﾞ(&S)");
        menu.add("N3", "設定(&S)").add("E1", "ｴﾌｪｸﾄ(&E)");
        form.setMenu(&menu);

        picture("Image1", {8, 8, 488, 368}, 0x406080);
        picture("Image4", {8, 376, 489, 473}, 0x101010);
        const char* panel[] = {"imageact", "Imagelook", "Imageget",
                               "Imagehit", "Imageask",  "Imageitem"};
        // Rows are 32 high and 36 apart; the last ends at 220, clear of the icons that start at
        // 240.
        for (int i = 0; i < 6; ++i) {
            picture(panel[i], {512, 8 + i * 36, 625, 40 + i * 36}, 0x808080);
        }
        // Three columns by six rows: i = 17 lands at x 592, y 400 and ends at 432, above the paint
        // box at 440.
        for (int i = 0; i < 18; ++i) {
            const int x = 512 + (i % 3) * 40;
            const int y = 240 + (i / 3) * 32;
            picture("inv" + std::to_string(i + 1), {x, y, x + 32, y + 32}, 0x2040C0);
        }
        TFont font;
        font.height = 15;
        font.bold = true;
        font.color = clWhite;
        const char* captions[] = {"ＴＶの暗号に答えよ", "初めから",   "続きから",   "Password OK!",
                                  "【みお】",           "データ１：", "データ２：", "データ３：",
                                  "霧宮館の謎",         "End",        "size"};
        // The bound must match the number of captions. The labels alternate between two columns
        // over the scene, and even ones are transparent, so both ways of drawing a label are
        // measured.
        for (int i = 0; i < 11; ++i) {
            TLabel& label =
                add<TLabel>("Label" + std::to_string(i), 20 + (i % 2) * 240, 20 + i * 28, 200, 20);
            label.setAutoSize(false);
            label.setTransparent(i % 2 == 0);
            label.setFont(font);
            label.setCaption(captions[i]);
        }
        TEdit& edit1 = add<TEdit>("Edit1", 192, 184, 121, 18);
        edit1.setText("718K");
        TEdit& edit2 = add<TEdit>("Edit2", 152, 232, 81, 27);
        edit2.setText("90527");
        TPaintBox& wait = add<TPaintBox>("PaintBox1", 504, 440, 32, 32);
        wait.canvas().fillRect({0, 0, 32, 32});
    }
};

void BM_ComposeFullFrame(benchmark::State& state) {
    TPlayScreen screen;
    TCompositor compositor(screen.app);
    TBitmap frame;
    for (auto _ : state) {
        // Needed in every iteration: without it, later ones would measure the unchanged window
        // instead.
        screen.form.invalidate();
        benchmark::DoNotOptimize(compositor.composeWindow(screen.form, frame));
        benchmark::ClobberMemory();
    }
    // 2 large pictures + 6 panel + 18 inventory + 11 labels + 2 edits + 1 paint box = 40.
    state.counters["controls"] = static_cast<double>(screen.controls.size());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFullFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeUnchanged(benchmark::State& state) {
    TPlayScreen screen;
    TCompositor compositor(screen.app);
    TBitmap frame;
    // The first full drawing happens here, outside the timing, so the loop sees only a window that
    // nothing has touched since.
    compositor.composeWindow(screen.form, frame);
    for (auto _ : state) benchmark::DoNotOptimize(compositor.composeWindow(screen.form, frame));
}
BENCHMARK(BM_ComposeUnchanged);

}  // namespace
