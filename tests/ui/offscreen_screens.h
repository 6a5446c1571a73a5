#pragma once

// The screens of Qt's offscreen platform for a test run, as its configuration file lists them
// (a JSON array of screens: name, place, size, dots per inch, pixel ratio). Without a display
// the window tests use that platform; its default of one 800 × 600 screen fits few of them.
// The file lives in `folder`, which must outlive the application.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace pelmo::testing {

inline void UseOffscreenScreens(const QTemporaryDir& folder, const QString& screens) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((!platform.isEmpty() && platform != "offscreen") || !folder.isValid()) {
        return;
    }
    const QString config = folder.filePath("offscreen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral(R"({"screens": %1})").arg(screens).toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
}

// One screen of the list, at 96 dots per inch and a pixel ratio of 1.
inline QString OffscreenScreen(const char* name, int x, int y, int width, int height) {
    return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})")
        .arg(QLatin1String(name))
        .arg(x)
        .arg(y)
        .arg(width)
        .arg(height);
}

} // namespace pelmo::testing
