#include "player_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <iostream>

namespace pelmo {

namespace {

bool SameFolder(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString PlayerFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath("pelmo");
}

QString OldPlayerFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

int MovePlayerFiles(const QString& oldFolder, const QString& folder) {
    const QDir old(oldFolder);
    // On a file system that ignores case the two names are one folder.
    if (oldFolder.isEmpty() || !old.exists() || SameFolder(oldFolder, folder)) {
        return 0;
    }
    if (!QDir().mkpath(folder)) {
        return 0;
    }
    int moved = 0;
    const QStringList names =
        old.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString target = QDir(folder).filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            continue;
        }
        // A rename within one file system; across two, a copy and then the removal.
        if (QFile::rename(old.filePath(name), target)) {
            ++moved;
        } else {
            std::cerr << "pelmo: " << QFile::encodeName(old.filePath(name)).constData()
                      << " could not be moved to " << QFile::encodeName(folder).constData() << "\n";
        }
    }
    QDir().rmdir(oldFolder); // only when empty
    return moved;
}

} // namespace pelmo
