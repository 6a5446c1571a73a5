#include "dialog_folders.h"

#include "stored_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelmo {

namespace {

QString KeyOf(FileKind kind) {
    return kind == FileKind::SavedGame ? QStringLiteral("priecinky/ulozeneHry")
                                       : QStringLiteral("priecinky/zaznamyHier");
}

// The folder's own path, links resolved; empty when it is no folder.
QString ExistingFolder(const QString& folder) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        return {};
    }
    const QFileInfo info(folder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

bool SameFolder(const QString& canonical, const QString& other) {
    const QString existing = ExistingFolder(other);
    return !existing.isEmpty() && existing == canonical;
}

} // namespace

bool IsBuildTreeStart(const QString& working, const QString& executableFolder) {
    const QString root = ExistingFolder(working);
    const QString program = ExistingFolder(executableFolder);
    return !root.isEmpty() && !program.isEmpty() && QFileInfo(root + "/obr").isDir() &&
           program.startsWith(root + "/");
}

FolderPlaces PlacesOfThisRun() {
    FolderPlaces places;
    places.Working = QDir::currentPath();
    places.GameData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    places.Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    places.Home = QDir::homePath();
    places.BuildTree = IsBuildTreeStart(places.Working, QCoreApplication::applicationDirPath());
    return places;
}

const FolderPlaces& DialogFolders::Places() {
    if (!places_) {
        places_ = PlacesOfThisRun();
    }
    return *places_;
}

// A folder that exists and is not one of the game's own (outside the build tree, where the
// working folder is the repository's and has always been offered).
bool DialogFolders::Allowed(const QString& folder) {
    const QString canonical = ExistingFolder(folder);
    if (canonical.isEmpty()) {
        return false;
    }
    const FolderPlaces& places = Places();
    return places.BuildTree ||
           (!SameFolder(canonical, places.Working) && !SameFolder(canonical, places.GameData));
}

QString DialogFolders::StartFolder(FileKind kind) {
    const FolderPlaces& places = Places();
    if (places.BuildTree && !usedThisRun_.at(static_cast<std::size_t>(kind))) {
        return places.Working;
    }
    const QString stored = StoredOptions().Text(KeyOf(kind));
    if (Allowed(stored)) {
        return stored;
    }
    if (Allowed(places.Documents)) {
        return places.Documents;
    }
    return places.Home;
}

void DialogFolders::Used(FileKind kind, const std::string& chosenFile) {
    const QString folder =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(chosenFile))).absolutePath();
    // A file chosen in the game's own folder is not where the player keeps files: the folder
    // used before it stays.
    if (!Allowed(folder)) {
        return;
    }
    usedThisRun_.at(static_cast<std::size_t>(kind)) = true;
    StoredOptions().Set(KeyOf(kind), folder);
}

} // namespace pelmo
