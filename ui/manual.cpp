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
    return std::string("Hru Pelmo " PELMO_VERSION ", dámu pre dvoch hráčov aj proti počítaču, "
                       "vytvorili autori projektu Pelmo.\r\n"
                       "Viac informácií nájdete v príručke \"") +
           manualPath.toStdString() +
           "\".\r\n"
           "Príručka sa otvorí automaticky po stlačení \"OK\".";
}

} // namespace pelmo
