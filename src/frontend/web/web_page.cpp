/*
 * Reads the stage's size from the page and works out how many device pixels each frame pixel gets.
 */
#include "frontend/web/web_page.h"

#include <algorithm>
#include <cmath>

namespace kiri {

TStage readStage() {
    TStage stage;
    kiri_stage_size(&stage.width, &stage.height, &stage.pixelRatio);
    if (stage.pixelRatio <= 0) stage.pixelRatio = 1;
    return stage;
}

double stageScale(const TStage& stage, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 1;
    const double fit = std::min(stage.width * stage.pixelRatio / frameWidth,
                                stage.height * stage.pixelRatio / frameHeight);
    if (fit <= 0) return 1;
    // A 1500 × 1000 stage at ratio 1 fits 640 × 480 2.08 times, giving 2; rounding 0.5 down would
    // give 0.
    return fit >= 1 ? std::floor(fit) : fit;
}

}  // namespace kiri
