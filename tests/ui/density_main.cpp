// The high-density window tests: `--scale=<factor>` sets Qt's scale factor before the
// application starts (as QT_SCALE_FACTOR would), so one executable serves several densities.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    constexpr const char* kScale = "--scale=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kScale, std::strlen(kScale)) == 0) {
            qputenv("QT_SCALE_FACTOR", argv[i] + std::strlen(kScale));
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
