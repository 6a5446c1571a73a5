// The yardstick for the game's start-up: an empty Qt 6 main window of the game's smallest
// size, with a menu bar, shown the usual way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare");
    window.menuBar()->addMenu("Menu");
    window.resize(560, 420);
    window.show();
    return application.exec();
}
