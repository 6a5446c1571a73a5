#include "manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pelmo {

QString ManualPath() {
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" +
                        QString::fromUtf8(PELMO_MANUAL_FROM_PROGRAM) + "/index.html");
    const QString repository = QString::fromUtf8(PELMO_MANUAL_IN_SOURCE);
    for (const QString& candidate : {installed, repository}) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return installed;
}

std::string AboutText(const QString& manualPath) {
    return QCoreApplication::translate("TForm1",
                                       "Hru Pelmo %1, dámu pre dvoch hráčov aj proti počítaču, "
                                       "vytvorili autori projektu Pelmo.\r\n"
                                       "Viac informácií nájdete v príručke \"%2\".\r\n"
                                       "Príručka sa otvorí automaticky po stlačení \"OK\".")
        .arg(QString::fromUtf8(PELMO_VERSION), manualPath)
        .toStdString();
}

} // namespace pelmo
