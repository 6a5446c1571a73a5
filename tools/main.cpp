// Generates the game's pictures into the folder given as the argument:
//   pelmo_art <folder>
//   pelmo_art --preview <folder> <picture.png>   composes a look at game scale
#include "art/art.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    // Nothing is shown; the offscreen platform spares the tool a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();

    if (arguments.size() == 4 && arguments[1] == QLatin1String("--preview")) {
        const QImage preview = pelmo::art::makePreview(arguments[2]);
        if (preview.isNull() || !preview.save(arguments[3])) {
            std::fprintf(stderr, "pelmo_art: cannot compose the preview from %s\n",
                         qPrintable(arguments[2]));
            return 1;
        }
        return 0;
    }
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: pelmo_art <folder>\n"
                             "       pelmo_art --preview <folder> <picture.png>\n");
        return 2;
    }
    const QString error = pelmo::art::writeAll(arguments[1]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "pelmo_art: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
