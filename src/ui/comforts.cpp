#include "ui/comforts.h"

#include <utility>

#include "engine/phases.h"
#include "headless/png_codec.h"
#include "platform/application.h"
#include "platform/compositor.h"
#include "platform/errors.h"
#include "ui/game_keys.h"
#include "ui/main_window.h"
#include "ui/save_dialog.h"

namespace kiri {

namespace {

// The log's box: over the scene and the strip, and a little to their right, so that
// a whole line of the strip fits beside the scroll bar.
constexpr int kLogBoxWiderBy = 12;

TRect logBox(const TRect& scene, const TRect& strip) {
    return {std::min(scene.left, strip.left), std::min(scene.top, strip.top),
            std::max(scene.right, strip.right) + kLogBoxWiderBy,
            std::max(scene.bottom, strip.bottom)};
}

}  // namespace

TComforts::TComforts(Tmainscreen& window)
    : NComforts(window.N3.add("NComforts", "-")),
      Log1(window.N3.add("Log1", "履歴(&R)")),
      Shot1(window.N3.add("Shot1", "ｽｸﾘｰﾝｼｮｯﾄ(&P)")),
      Hint1(window.N3.add("Hint1", "ﾋﾝﾄ(&H)")),
      HintON1(Hint1.add("HintON1", "ﾋﾝﾄ ON")),
      HintOFF1(Hint1.add("HintOFF1", "ﾋﾝﾄ OFF")),
      hotspots(window, "Hotspots"),
      logView(window, "LogView"),
      quick(window),
      w_(window),
      sink_(std::make_unique<TPictureFolder>(screenshotFolder())) {
    Log1.onClick = [this](TComponent&) { openLog(); };
    Shot1.onClick = [this](TComponent&) { takeScreenshot(); };
    HintON1.onClick = [this](TComponent&) { setHotspotsOn(true); };
    HintOFF1.onClick = [this](TComponent&) { setHotspotsOn(false); };
    HintOFF1.setEnabled(false);
    w_.onKeyDown = [this](TComponent&, TKey& key, TShiftState shift) { keyDown(key, shift); };
    w_.onKeyUp = [this](TComponent&, TKey& key, TShiftState shift) { keyUp(key, shift); };
    w_.onMouseWheel = [this](TComponent&, int notches, TShiftState, int x, int y) {
        wheel(notches, x, y);
    };
}

void TComforts::follow() {
    textLog_.follow(w_.story.phase, w_.gameState.currentPage());
    const bool hotspotsWanted = (hotspotsHeld_ || hotspotsOn_) && w_.story.phase == phIdle &&
                                w_.playLayout != 0 && w_.Image1.visible();
    if (hotspotsWanted && !hotspots.visible()) {
        // The mask changes only with a page's steps, which hide the hint: traced
        // once each time it shows.
        const TRect scene = w_.Image1.boundsRect();
        hotspots.setBounds(scene.left, scene.top, scene.width(), scene.height());
        hotspots.showFor(w_.scene.hotspotMask);
    } else if (!hotspotsWanted && hotspots.visible()) {
        hotspots.hide();
    }
    if (logView.isOpen() && !logAllowed()) logView.close();
}

// ---------------------------------------------------------------- the log

bool TComforts::logAllowed() const {
    const int phase = w_.story.phase;
    return w_.Image4.visible() && phase != phEnding && phase != phEndingDone;
}

std::vector<TLogEntry> TComforts::logEntries() const {
    std::vector<TLogEntry> entries;
    entries.reserve(textLog_.size());
    for (std::size_t i = 0; i < textLog_.size(); ++i) {
        const TPageRecord& page = w_.scenario().page(textLog_.page(i));
        const int speaker = page.speaker;
        const bool tagged = speaker >= 1 && speaker < static_cast<int>(w_.story.speakerTags.size());
        entries.push_back(
            {tagged ? w_.story.speakerTags[static_cast<std::size_t>(speaker)] : std::string(),
             w_.scenario().message(page.messageNo), TStoryEngine::speakerColor(speaker)});
    }
    return entries;
}

void TComforts::openLog() {
    if (!logAllowed()) return;
    // The line being typed shows whole, as a click on the strip would show it.
    if (w_.story.phase == phTyping) w_.engine.skipTyping();
    const TImage& strip = w_.Image4;
    TFont font = strip.picture().canvas().font;
    logView.open(logEntries(), logBox(w_.Image1.boundsRect(), strip.boundsRect()), font,
                 w_.story.lineBytes, w_.story.fontSize + 7);
}

// ---------------------------------------------------------------- the hotspot hint

void TComforts::holdHotspots(bool held) {
    hotspotsHeld_ = held;
    follow();
}

void TComforts::setHotspotsOn(bool on) {
    hotspotsOn_ = on;
    HintON1.setEnabled(!on);
    HintOFF1.setEnabled(on);
    follow();
}

// ---------------------------------------------------------------- screenshots

std::string TComforts::takeScreenshot() {
    TCompositor compositor(w_.application());
    TBitmap frame;
    compositor.composeClient(w_, frame);
    const std::vector<std::uint8_t> png = encodePng(frame);
    try {
        return sink_->keep(png, screenshotName(w_.application().clock().localNow()));
    } catch (const EPlatformError& e) {
        throw EPlatformError(std::string("スクリーンショットを保存できませんでした: ") + e.what(),
                             e.fileName());
    }
}

// ---------------------------------------------------------------- keys and wheel

void TComforts::keyDown(TKey key, TShiftState shift) {
    const TGameKey action = gameKeyOf(key, shift);
    // Over the log only what leaves the game as it is: the rest waits for it to close.
    if (logView.isOpen() && action != TGameKey::Screenshot && action != TGameKey::FullScreen)
        return;
    switch (action) {
        case TGameKey::Advance:
            advance();
            break;
        case TGameKey::FullScreen:
            switchScreenMode();
            break;
        case TGameKey::QuickSave:
            quick.save();
            break;
        case TGameKey::QuickLoad:
            quick.load();
            break;
        case TGameKey::Screenshot:
            takeScreenshot();
            break;
        case TGameKey::Hotspots:
            holdHotspots(true);
            break;
        case TGameKey::Close:
            closeDialog();
            break;
        case TGameKey::None:
            break;
    }
}

void TComforts::keyUp(TKey key, TShiftState) {
    if (key == vkTab) holdHotspots(false);
}

void TComforts::wheel(int notches, int x, int y) {
    if (notches <= 0 || logView.isOpen()) return;
    for (const TImage* over : {&w_.Image1, &w_.Image4})
        if (over->visible() && over->boundsRect().contains(x, y)) {
            openLog();
            return;
        }
}

// A click on the scene while a text types shows it whole, and while it waits
// reads on; at any other time the keys leave the scene alone (a click in free play
// would act on the point last clicked).
void TComforts::advance() {
    const int phase = w_.story.phase;
    if (phase == phTyping || phase == phWaitClick) w_.panel.mainclick();
}

// As the menu would: only the item the mode offers now.
void TComforts::switchScreenMode() {
    if (w_.WindowW1.enabled()) {
        w_.WindowW1Click();
    } else if (w_.B1.enabled()) {
        w_.B1Click();
    }
}

void TComforts::closeDialog() {
    if (w_.SaveD != nullptr && w_.SaveD->visible()) w_.SaveD->close();
}

}  // namespace kiri
