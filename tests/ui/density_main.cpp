// The high-density window tests: `--scale=<factor>` sets Qt's scale factor before the
// application starts (as QT_SCALE_FACTOR would), so one executable serves several densities.
// `--screen=<width>x<height>` gives the offscreen platform that screen, with a 1280 × 800 one
// to its right for a window to move to (the side windows' tests on small screens).
#include "offscreen_screens.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    constexpr const char* kScale = "--scale=";
    constexpr const char* kScreen = "--screen=";
    const QTemporaryDir configFolder;
    for (int i = 1; i < argc; ++i) {
        int width = 0;
        int height = 0;
        if (std::strncmp(argv[i], kScale, std::strlen(kScale)) == 0) {
            qputenv("QT_SCALE_FACTOR", argv[i] + std::strlen(kScale));
        } else if (std::strncmp(argv[i], kScreen, std::strlen(kScreen)) == 0 &&
                   std::sscanf(argv[i] + std::strlen(kScreen), "%dx%d", &width, &height) == 2) {
            using pelmo::testing::OffscreenScreen;
            pelmo::testing::UseOffscreenScreens(
                configFolder, "[" + OffscreenScreen("First", 0, 0, width, height) + ", " +
                                  OffscreenScreen("Second", width, 0, 1280, 800) + "]");
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    return RUN_ALL_TESTS();
}
