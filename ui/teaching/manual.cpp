/*
 * Finds the manual page to open and leads to it from the about box. ManualPath picks the file, and
 * ShowAbout passes that one path to the box, to the browser and, if none opens it, to the closing
 * message.
 */
#include "manual.h"

#include "ui/play/qt_toolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pelmo {

namespace {

// The page of a language inside the manual's folder: Slovak, the game's own language, at its
// top, every other in a folder named by its code.
QString PageOf(Language language) {
    return language == Language::Slovak ? QStringLiteral("index.html")
                                        : LanguageCode(language) + QStringLiteral("/index.html");
}

} // namespace

// The language goes before the place: for English the order is installed en/index.html, the
// repository's en/index.html, then the two Slovak pages. If none is a file, the path returned does
// not exist but still tells where the manual belongs.
QString ManualPath(Language language) {
    const QString installedFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" +
                                                    QString::fromUtf8(PELMO_MANUAL_FROM_PROGRAM));
    const QString repositoryFolder = QFileInfo(QString::fromUtf8(PELMO_MANUAL_IN_SOURCE)).path();
    for (const Language page : {language, Language::Slovak}) {
        for (const QString& folder : {installedFolder, repositoryFolder}) {
            const QString candidate = QDir::cleanPath(folder + "/" + PageOf(page));
            if (QFileInfo(candidate).isFile()) {
                return candidate;
            }
        }
    }
    return QDir::cleanPath(installedFolder + "/" + PageOf(language));
}

std::string AboutText(const QString& manualPath) {
    // Both values go in through one arg call, so a "%1" inside the path is not taken for a
    // placeholder.
    return QCoreApplication::translate("TForm1",
                                       "Hru Pelmo %1, dámu pre dvoch hráčov aj proti počítaču, "
                                       "vytvorili autori projektu Pelmo. Je to slobodný softvér "
                                       "pod licenciou MIT.\r\n"
                                       "Viac informácií nájdete v príručke \"%2\".\r\n"
                                       "Príručka sa otvorí automaticky po stlačení \"OK\".")
        .arg(QString::fromUtf8(PELMO_VERSION), manualPath)
        .toStdString();
}

std::string ManualNotOpenedText(const QString& manualPath) {
    return QCoreApplication::translate("TForm1", "Príručku sa nepodarilo otvoriť v prehliadači.\r\n"
                                                 "Nájdete ju v súbore \"%1\".")
        .arg(manualPath)
        .toStdString();
}

void ShowAbout(QtToolkit& ui) {
    const QString manual = ManualPath(CurrentLanguage()); // the box names the manual it opens
    ui.ShowMessage(AboutText(manual));
    // Reached once the message call has returned; a false result means that the page was not
    // opened.
    if (!ui.OpenUrl(QUrl::fromLocalFile(manual))) {
        ui.ShowMessage(ManualNotOpenedText(manual));
    }
}

} // namespace pelmo
