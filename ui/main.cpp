#include <QApplication>
#include <QFile>
#include <QIcon>

#include "form1.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmo");
    QApplication::setApplicationDisplayName("Pelmo");
    QApplication::setWindowIcon(ApplicationIcon());

    pelmo::TForm1 form;
    // A start-up check failed: its messages have been shown, and the game does not run.
    if (form.Ui.TerminationRequested) {
        return 1;
    }
    form.show();
    return app.exec();
}
