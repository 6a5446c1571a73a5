#pragma once

// Where the file dialogs start. A player keeps games and records in folders of their own, so
// a dialog starts in the folder last used for that kind of file (kept with Qt's settings,
// saved games and records apart), else in the documents folder, else at home. It never starts
// in the folder the installed game runs in: that hidden folder holds the settings, the backup
// and the link to the pictures, not the player's files. Run from the build tree (the
// repository root, whose obr/ the game reads), the first dialog of each kind starts in the
// working folder, as it always has there.

#include <QString>
#include <array>
#include <optional>
#include <string>

namespace pelmo {

enum class FileKind { SavedGame, Record }; // .ksv, .pdn

// The folders the choice depends on.
struct FolderPlaces {
    QString Working;  // the game's working folder
    QString GameData; // the player's data folder of the game (the kept game)
    QString Documents;
    QString Home;
    bool BuildTree = false;
};

// The places of this run: the working folder, Qt's standard locations, and whether the game
// was started from the build tree.
FolderPlaces PlacesOfThisRun();
// Started from the build tree: the executable lies inside the working folder, which holds the
// pictures' folder. The installed game runs in the player's data folder, far from its
// executable.
bool IsBuildTreeStart(const QString& working, const QString& executableFolder);

class DialogFolders {
  public:
    // The folder a dialog for that kind of file starts in.
    QString StartFolder(FileKind kind);
    // The player chose the file in a dialog of that kind: its folder is where the next one
    // starts.
    void Used(FileKind kind, const std::string& chosenFile);

    // Looked up at the first dialog (the documents folder is read from the desktop's
    // configuration, which start-up need not wait for); tests put their own.
    const FolderPlaces& Places();
    void SetPlaces(FolderPlaces places) { places_ = std::move(places); }

  private:
    bool Allowed(const QString& folder);

    std::optional<FolderPlaces> places_;
    std::array<bool, 2> usedThisRun_{}; // by FileKind
};

} // namespace pelmo
