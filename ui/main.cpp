#include "form1.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <utility>

namespace {

constexpr const char* kBuiltInIcon = ":/ikony/pelmo.png";

// The installed game finds every size of its icon in the desktop's icon theme; run from the
// build tree it has the built-in 128-pixel picture, which Qt scales.
QIcon ApplicationIcon() {
    return QIcon::fromTheme("io.github.pelmo_game.Pelmo", QIcon(kBuiltInIcon));
}

// Runs a task once, as soon as the first paint of any window has gone to the screen. Work that
// the first picture does not need waits here instead of in front of it.
class AfterFirstPaint final : public QObject {
  public:
    explicit AfterFirstPaint(std::function<void()> task) : Task(std::move(task)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && Task) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so that it runs after the paint that is under way has been flushed.
            QTimer::singleShot(0, this, std::exchange(Task, nullptr));
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> Task;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmo");
    QApplication::setApplicationDisplayName("Pelmo");
    // Ties the window to the installed desktop entry and its icon (Wayland needs it).
    QGuiApplication::setDesktopFileName("io.github.pelmo_game.Pelmo");
    // The icon theme is searched only once the window is on screen: the search takes longer
    // than drawing the whole board, and until it ends the built-in picture serves.
    QApplication::setWindowIcon(QIcon(kBuiltInIcon));
    const AfterFirstPaint themeIcon([] { QApplication::setWindowIcon(ApplicationIcon()); });
    // The game speaks Slovak whatever the desktop's language, and so do Qt's own dialogs.
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    pelmo::SlovakQtTexts qtTexts;

    pelmo::TForm1 form;
    pelmo::KeepFontConfigurationUntilExit();
    // A start-up check failed: its messages have been shown, and the game does not run.
    if (form.Ui.TerminationRequested) {
        return 1;
    }
    form.show();
    return app.exec();
}
