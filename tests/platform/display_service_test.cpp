/*
 * Drives a TRecordingDesktop, built from a list of modes and the index of the current one, through
 * mode, taskbar and icon calls, checking both the state they leave and the log of calls.
 */
#include "platform/display_service.h"

#include <gtest/gtest.h>

namespace kiri {
namespace {

TEST(RecordingDesktop, SwitchesOnlyToListedModesAndRecordsEveryCallInOrder) {
    TRecordingDesktop desktop({{640, 480, 16}, {1024, 768, 16}, {640, 480, 32}}, 1);
    desktop.icons = {{10, 20}, {30, 40}};

    EXPECT_EQ(desktop.currentMode(), (TDisplayMode{1024, 768, 16}));
    EXPECT_EQ(desktop.enumMode(2), (TDisplayMode{640, 480, 32}));
    // Three modes are listed, so index 3 is the first with none to return.
    EXPECT_EQ(desktop.enumMode(3), std::nullopt);
    // 800x600 is not in the list, so the change is refused and the current mode stays.
    EXPECT_FALSE(desktop.changeMode({800, 600, 16}));
    EXPECT_EQ(desktop.current, (TDisplayMode{1024, 768, 16}));
    EXPECT_TRUE(desktop.changeMode({640, 480, 16}));
    EXPECT_EQ(desktop.current, (TDisplayMode{640, 480, 16}));

    desktop.setTaskbarVisible(false);
    EXPECT_FALSE(desktop.taskbarVisible);
    EXPECT_EQ(desktop.desktopIconCount(), 2);
    EXPECT_EQ(desktop.desktopIconPosition(1), (TPoint{30, 40}));
    desktop.setDesktopIconPosition(0, {5, 6});
    // An item the list does not have: asked and told, and nothing happens.
    EXPECT_EQ(desktop.desktopIconPosition(7), (TPoint{}));
    desktop.setDesktopIconPosition(7, {1, 1});
    EXPECT_EQ(desktop.icons, (std::vector<TPoint>{{5, 6}, {30, 40}}));

    // Refused and out-of-range calls are logged too; reading the fields current, icons or
    // taskbarVisible directly is not.
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                                 "currentMode", "enumMode 2", "enumMode 3", "changeMode 800x600x16",
                                 "changeMode 640x480x16", "setTaskbarVisible 0", "desktopIconCount",
                                 "desktopIconPosition 1", "setDesktopIconPosition 0 5,6",
                                 "desktopIconPosition 7", "setDesktopIconPosition 7 1,1"}));
}

}  // namespace
}  // namespace kiri
