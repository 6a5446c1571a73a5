#include "form1.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QIcon ApplicationIcon() {
    QIcon icon(":/ikony/pelmo.png");
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QString(":/ikony/pelmo-%1.png").arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file);
        }
    }
    return icon;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmo");
    QApplication::setApplicationDisplayName("Pelmo");
    // Ties the window to the installed desktop entry and its icon (Wayland needs it).
    QGuiApplication::setDesktopFileName("io.github.pelmo_game.Pelmo");
    QApplication::setWindowIcon(ApplicationIcon());
    // The game speaks Slovak whatever the desktop's language, and so do Qt's own dialogs
    // where Qt's translations are installed.
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Slovak), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    pelmo::TForm1 form;
    // A start-up check failed: its messages have been shown, and the game does not run.
    if (form.Ui.TerminationRequested) {
        return 1;
    }
    form.show();
    return app.exec();
}
