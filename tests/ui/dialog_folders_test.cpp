// Where the file dialogs start: the folder last used for the kind of file, else the documents
// folder, else home, never the game's own folder; the build tree's working folder first.

#include "core/notation.h"
#include "ui/desktop/dialog_folders.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace pelmo::testing {
namespace {

class DialogFoldersTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* name : {"home", "home/Documents", "home/hry", "home/zaznamy", "data/pelmo",
                                 "kept/Pelmo", "repo/obr", "repo/build/ui"}) {
            ASSERT_TRUE(QDir().mkpath(name));
        }
    }

    static QString Path(const char* name) { return QDir::current().absoluteFilePath(name); }

    // The installed game: run in the player's data folder.
    static FolderPlaces Installed() {
        return {Path("data/pelmo"), Path("kept/Pelmo"), Path("home/Documents"), Path("home"),
                false};
    }
    static FolderPlaces BuildTree() {
        return {Path("repo"), Path("kept/Pelmo"), Path("home/Documents"), Path("home"), true};
    }

    // A run that stored `folder` as the last one used for the kind.
    static void StoreFromEarlierRun(FileKind kind, const QString& folder) {
        DialogFolders earlier;
        earlier.SetPlaces(BuildTree()); // where any folder may be stored
        earlier.Used(kind, QFile::encodeName(folder + "/hra.x").toStdString());
    }
};

TEST_F(DialogFoldersTest, TheStartFolderOfEachKind) {
    const struct {
        const char* name;
        FolderPlaces places;
        const char* storedGames;   // stored for saved games by an earlier run, or nothing
        const char* storedRecords; // the same for records
        bool documentsThere;
        const char* games; // where each dialog starts
        const char* records;
    } cases[] = {
        {"nothing stored", Installed(), nullptr, nullptr, true, "home/Documents", "home/Documents"},
        {"nothing stored, no documents folder", Installed(), nullptr, nullptr, false, "home",
         "home"},
        {"stored folders, kept apart", Installed(), "home/hry", "home/zaznamy", true, "home/hry",
         "home/zaznamy"},
        {"a stored folder for records only", Installed(), nullptr, "home/zaznamy", true,
         "home/Documents", "home/zaznamy"},
        {"a stored folder gone", Installed(), "home/gone", "home/zaznamy", true, "home/Documents",
         "home/zaznamy"},
        {"a stored folder gone, no documents", Installed(), "home/gone", nullptr, false, "home",
         "home"},
        {"stored: the folder the game runs in", Installed(), "data/pelmo", "kept/Pelmo", true,
         "home/Documents", "home/Documents"},
        {"build tree, nothing stored", BuildTree(), nullptr, nullptr, true, "repo", "repo"},
        {"build tree, stored folders: the first dialog as ever", BuildTree(), "home/hry",
         "home/zaznamy", true, "repo", "repo"},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A settings file of its own for each case.
        const QString settings = Path(QString("settings%1").arg(++run).toUtf8().constData());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
        if (!c.documentsThere) {
            ASSERT_TRUE(QDir(Path("home/Documents")).removeRecursively());
        }
        for (const auto& [kind, stored] : {std::pair{FileKind::SavedGame, c.storedGames},
                                           std::pair{FileKind::Record, c.storedRecords}}) {
            if (stored != nullptr) {
                QDir().mkpath(Path(stored));
                StoreFromEarlierRun(kind, Path(stored));
            }
        }
        QDir(Path("home/gone")).removeRecursively();
        DialogFolders folders;
        folders.SetPlaces(c.places);
        EXPECT_EQ(folders.StartFolder(FileKind::SavedGame), Path(c.games));
        EXPECT_EQ(folders.StartFolder(FileKind::Record), Path(c.records));
        QDir().mkpath(Path("home/Documents"));
    }
}

// A folder used is where the next dialog of that kind starts, in the build tree too; a file
// chosen in the game's own folder leaves the folder used before.
TEST_F(DialogFoldersTest, TheFolderUsedIsWhereTheNextDialogStarts) {
    for (const FolderPlaces& places : {Installed(), BuildTree()}) {
        SCOPED_TRACE(places.BuildTree);
        DialogFolders folders;
        folders.SetPlaces(places);
        folders.Used(FileKind::Record, Path("home/zaznamy/a.pdn").toStdString());
        EXPECT_EQ(folders.StartFolder(FileKind::Record), Path("home/zaznamy"));
        EXPECT_EQ(folders.StartFolder(FileKind::SavedGame),
                  places.BuildTree ? Path("repo") : Path("home/Documents"));
        DialogFolders next; // the next run
        next.SetPlaces(Installed());
        EXPECT_EQ(next.StartFolder(FileKind::Record), Path("home/zaznamy"));
    }
    DialogFolders folders;
    folders.SetPlaces(Installed());
    folders.Used(FileKind::Record, Path("data/pelmo/b.pdn").toStdString());
    folders.Used(FileKind::Record, Path("kept/Pelmo/b.pdn").toStdString());
    EXPECT_EQ(folders.StartFolder(FileKind::Record), Path("home/zaznamy"));
}

TEST_F(DialogFoldersTest, ABuildTreeStartIsTheRepositoryRootWithItsPictures) {
    ASSERT_TRUE(QDir().mkpath("repo2/build/ui"));
    ASSERT_TRUE(QDir().mkpath("plain/build"));
    const struct {
        const char* working;
        const char* executable;
        bool expected;
    } cases[] = {
        {"repo", "repo/build/ui", true},
        {"data/pelmo", "repo/build/ui", false}, // the installed game's folder
        {"plain", "plain/build", false},        // no pictures there
        {"repo", "repo2/build/ui", false},      // a name that only begins alike
        {"repo", "repo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.working) + " " + c.executable);
        EXPECT_EQ(IsBuildTreeStart(Path(c.working), Path(c.executable)), c.expected);
    }
}

// The window's own dialogs (no test hooks) start where the table says and remember the
// folder of the file chosen, records apart from saved games.
TEST_F(DialogFoldersTest, TheWindowsDialogsStartThereAndRemember) {
    WritePlainSettings();
    CreateForm();
    form_->Records().ResumeFolder = Path("kept/Pelmo");
    form_->Ui().Hooks.RunOpenDialog = nullptr;
    form_->Ui().Folders.SetPlaces(Installed());
    StoreFromEarlierRun(FileKind::SavedGame, Path("home/hry"));
    {
        std::ofstream record(Path("home/zaznamy/hra.pdn").toStdString(), std::ios::binary);
        record << "[GameType \"29,W,8,8,N2,0\"]\r\n\r\n1. 26-22 *\r\n";
    }
    // Each dialog, once up: where it started; then the record is chosen, the game cancelled.
    std::vector<QString> started;
    const auto answer = [&started](const QString& file) {
        QTimer::singleShot(0, [&started, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            started.push_back(dialog->directory().absolutePath());
            if (file.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept"); // the Open button's slot
            }
        });
    };
    answer(Path("home/zaznamy/hra.pdn"));
    form_->MenuItems.at(kImportItem)->trigger();
    answer({});
    form_->MenuItems.at(kImportItem)->trigger();
    answer({});
    form_->MenuItems.at(5)->trigger(); // "Otvoriť" (Ctrl+O)
    EXPECT_EQ(started, (std::vector<QString>{Path("home/Documents"), Path("home/zaznamy"),
                                             Path("home/hry")}));
    EXPECT_EQ(SplitTurns(form_->Controller().Record()).size(), 1u);
}

} // namespace
} // namespace pelmo::testing
