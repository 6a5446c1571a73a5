#include "controls.h"
#include "form1.h"
#include "ui/computer/library_window.h"
#include "ui/desktop/display.h"
#include "ui/desktop/language.h"

#include <QApplication>
#include <QIcon>

namespace {

// The installed game finds every size of its icon in the desktop's icon theme; run from the
// repository it reads the 128-pixel picture from there, which Qt scales. (Built in, that
// picture cost the package a twentieth of its size.)
QIcon ApplicationIcon() {
    return QIcon::fromTheme("io.github.pelmo_game.Pelmo", QIcon("obr/ikony/pelmo.png"));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmo");
    QApplication::setApplicationDisplayName("Pelmo");
    // Ties the window to the installed desktop entry and its icon (Wayland needs it).
    QGuiApplication::setDesktopFileName("io.github.pelmo_game.Pelmo");
    // The icon is set once the window is on screen: looking it up in the icon theme (or even
    // opening the built-in picture, for which Qt first looks for icon plugins) takes longer
    // than drawing the whole board.
    const pelmo::AfterFirstPaint icon([] { QApplication::setWindowIcon(ApplicationIcon()); });
    // The game speaks Slovak whatever the desktop's language, and so do Qt's own dialogs,
    // unless the player has chosen another language in the menu.
    pelmo::LanguageTexts texts(pelmo::StoredLanguage());

    pelmo::TForm1 form;
    pelmo::KeepFontConfigurationUntilExit();
    // A start-up check failed: its messages have been shown, and the game does not run.
    if (form.Ui().TerminationRequested) {
        return 1;
    }
    // Once the window is on screen: the journal starts, and a game that ended abnormally
    // is offered back at once, over the board. From then on every game that ends is kept
    // among Moje hry, in the same folder.
    const pelmo::AfterFirstPaint session([&form] {
        form.Records().BeginSession();
        form.Library().Folder = form.Records().ResumeFolder;
    });
    form.show();
    return app.exec();
}
