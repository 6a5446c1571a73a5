// The side windows' tests on a given screen: `--screen=<width>x<height>` is the screen the
// main window opens on, with a 1280 × 800 screen to its right for the main window to move to;
// `--scale=<factor>` sets Qt's scale factor before the application starts (as QT_SCALE_FACTOR
// would). Without a display they use Qt's offscreen platform with those screens.
#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    int width = 1024;
    int height = 600;
    constexpr const char* kScreen = "--screen=";
    constexpr const char* kScale = "--scale=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kScreen, std::strlen(kScreen)) == 0) {
            std::sscanf(argv[i] + std::strlen(kScreen), "%dx%d", &width, &height);
        } else if (std::strncmp(argv[i], kScale, std::strlen(kScale)) == 0) {
            qputenv("QT_SCALE_FACTOR", argv[i] + std::strlen(kScale));
        }
    }
    QTemporaryDir configFolder;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && configFolder.isValid()) {
        const QString config = configFolder.filePath("offscreen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral(R"({"screens": [
                {"name": "First", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96,
                 "logicalBaseDpi": 96, "dpr": 1},
                {"name": "Second", "x": %1, "y": 0, "width": 1280, "height": 800,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(width)
                           .arg(height)
                           .toUtf8());
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    return RUN_ALL_TESTS();
}
