// Helpers of the scene tests: a load runner that counts what failed, and pictures
// of one colour.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "scene/timed_step.h"

namespace kiri::test {

// Runs loads as the engine does, keeping the text of each failure instead of
// showing it.
struct TLoadLog {
    std::vector<std::string> failures;
    TLoadRunner runner() {
        return [this](const std::function<void()>& load) {
            try {
                load();
                return true;
            } catch (const std::exception& e) {
                failures.push_back(e.what());
                return false;
            }
        };
    }
};

inline void fill(TCanvas& canvas, int width, int height, TColor color) {
    canvas.brush.color = color;
    canvas.fillRect({0, 0, width, height});
}

inline TBitmap filled(int width, int height, TColor color) {
    TBitmap b(width, height);
    fill(b.canvas(), width, height, color);
    return b;
}

}  // namespace kiri::test
