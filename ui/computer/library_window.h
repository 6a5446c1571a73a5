#pragma once

// "Moje hry": every game that ends is kept in the player's library (moje_hry.pdn) off the
// window's thread, and the library's side window lists the games (date, players, result,
// length; sortable by any column, filtered by opponent and by result) with the player's record
// against each level of the computer and against people. The selected game opens read-only in
// the move list, is exported through the export's dialog, or is deleted after a question.
// Whatever goes wrong is said in the message place, never in a box in the middle of a game.

#include "persistence/game_library.h"
#include "ui/desktop/background_job.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace pelmo {

class GameController;
class MessagePlace;
class RecordCommands;

class LibraryWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(LibraryWindow)

  public:
    LibraryWindow(GameController& controller, RecordCommands& records, MessagePlace* messages,
                  QWidget* parent);

    // The folder of the library; empty: nothing is kept or listed (the tests' windows, until
    // a session begins).
    QString Folder;
    // Tests answer the question before a deletion here; empty means a message box.
    std::function<bool(const QString& question)> AskToDelete;

    // The game in play has just ended: it is added to the library off the window's thread.
    void Keep();
    // The library read anew and shown.
    void Refresh();

    // The list's filters: the opponent (-1 all, 0 people, 1..5 a level) and the player's
    // outcome (nothing for all).
    void SetFilter(int opponent, std::optional<GameOutcome> outcome);
    // The games listed, in the order shown, and the one selected.
    const std::vector<LibraryEntry>& Games() const { return library_.Games; }
    int RowCount() const;
    QString CellText(int row, int column) const;
    void SelectRow(int row);
    QTableWidget* Table() const { return table_; }
    QString RecordText() const;

    void OpenSelected();
    void ExportSelected();
    void DeleteSelected();

    // Told on the window's thread once a game was kept (or could not be).
    std::function<void()> Kept = [] {};

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    void ShowGames();
    void ShowRecord();
    const LibraryEntry* Selected() const;
    bool Listed(const LibraryEntry& game) const;
    std::filesystem::path FolderPath() const;
    void SayFailure(const QString& text);

    GameController& controller_;
    RecordCommands& records_;
    MessagePlace* messages_;
    GameLibrary library_;
    bool toldSetAside_ = false;
    int opponent_ = -1;
    std::optional<GameOutcome> outcome_;

    QComboBox* opponentFilter_ = nullptr;
    QComboBox* resultFilter_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* recordHeading_ = nullptr;
    QLabel* record_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* delete_ = nullptr;
    // Declared last: its end waits for a game being kept, which reads nothing of the window.
    BackgroundJob keeping_;
};

} // namespace pelmo
