#include "player_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace pelmo {

namespace {

constexpr const char* kMarkerPrefix = "hra_bezi.";

QString MarkerOf(const QString& folder, qint64 process) {
    return QDir(folder).filePath(kMarkerPrefix + QString::number(process));
}

bool ProcessRuns(qint64 process) {
    if (process <= 0 || process > INT32_MAX) {
        return false;
    }
    if (::kill(static_cast<pid_t>(process), 0) != 0 && errno != EPERM) {
        return false;
    }
    // A game killed before its parent has collected it is still a process, a zombie, that
    // runs no more.
    QFile status(QString("/proc/%1/stat").arg(process));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray line = status.readAll();
        const qsizetype afterName = line.lastIndexOf(')');
        return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
    }
    return true;
}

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

bool MarkGameRunning(const QString& folder) {
    QDir dir(folder);
    if (!QDir().mkpath(folder)) {
        return false;
    }
    bool leftOver = false;
    // Picked out by hand: a name filter would compile a regular expression, whose machinery
    // costs the start half a megabyte.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (!name.startsWith(QLatin1String(kMarkerPrefix))) {
            continue;
        }
        bool number = false;
        const qint64 process =
            name.mid(static_cast<qsizetype>(qstrlen(kMarkerPrefix))).toLongLong(&number);
        if (number && process != QCoreApplication::applicationPid() && ProcessRuns(process)) {
            continue; // another window, still open
        }
        leftOver = true;
        dir.remove(name);
    }
    QFile marker(MarkerOf(folder, QCoreApplication::applicationPid()));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::cerr << "pelmo: " << QFile::encodeName(marker.fileName()).constData()
                  << " could not be made; an abnormal end will not be noticed\n";
    }
    return leftOver;
}

void MarkGameClosed(const QString& folder) {
    QFile::remove(MarkerOf(folder, QCoreApplication::applicationPid()));
}

} // namespace pelmo
