// The window tests need one QApplication for the whole run; without a display they use
// Qt's offscreen platform, with a screen large enough for the largest window (the offscreen
// default of 800 × 600 would make the window's fit-the-screen rule the only one that shows).
#include "offscreen_screens.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    const QTemporaryDir configFolder;
    pelmo::testing::UseOffscreenScreens(
        configFolder, "[" + pelmo::testing::OffscreenScreen("Large", 0, 0, 1280, 1024) + "]");
    QApplication app(argc, argv);
    // QSettings then keep to a test location, never the player's own choices.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
