#pragma once

// The commands around the game's record: the move list, export and import of the record,
// the last-turn mark, and keeping the game in progress for "Pokračovať v poslednej hre".
// Whatever changes the game (an import, a resume, the turn shown from the move list) goes
// through the controller; this class reads and writes the files and shows the record.

#include "journal_writer.h"
#include "persistence/pdn.h"
#include "ui/board/piece_drawing.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace pelmo {

class GameController;
class MoveListWindow;
struct PdnTurnNote;

// The menu items beside the layout's own, numbered on from it: MenuItems[n].
inline constexpr int kUndoItem = 25;         // "Späť", Ctrl+Z
inline constexpr int kRedoItem = 26;         // "Znova", Ctrl+Shift+Z
inline constexpr int kMoveListItem = 27;     // "Priebeh hry"
inline constexpr int kExportItem = 28;       // "Exportovať záznam hry…"
inline constexpr int kImportItem = 29;       // "Importovať záznam hry…"
inline constexpr int kResumeItem = 30;       // "Pokračovať v poslednej hre"
inline constexpr int kMarkLastTurnItem = 31; // "Označiť posledný ťah"
inline constexpr int kRulesItem = 32;        // "Pravidlá hry", F1 (rules_window.h)
inline constexpr int kLessonsItem = 33;      // "Cvičenia" (lessons.h)

class RecordCommands {
  public:
    // `window` parents the dialogs and the move list; `menuItems` holds the items above.
    RecordCommands(GameController& controller, QWidget& window,
                   const std::map<int, QAction*>& menuItems);
    ~RecordCommands();
    RecordCommands(const RecordCommands&) = delete;
    RecordCommands& operator=(const RecordCommands&) = delete;

    // Where the game in progress is kept (the player's folder), and where earlier versions
    // kept it.
    QString ResumeFolder;
    QString OldResumeFolder;
    // Asks which of the games that ended abnormally to continue (newest first): its index, or
    // nothing for none. Empty means the window's question for one game, its list for several.
    std::function<std::optional<std::size_t>(const std::vector<InterruptedGame>& games)>
        AskToContinue;
    // Tests answer the record file dialogs here (save: the export); empty means Qt's dialog.
    std::function<std::optional<std::string>(bool save)> RunRecordDialog;
    // Tests choose among the games of a file holding several here: the index of the chosen
    // game, or nothing for a cancel; empty means the window's own list.
    std::function<std::optional<std::size_t>(const std::vector<PdnGameEntry>& games)> RunGameChoice;
    // A game review's part: its verdicts and graph in the move list, and its notes in the
    // export. Unset, the list and the export hold the turns alone.
    std::function<void(MoveListWindow& list, int highlighted)> AnnotateMoveList;
    std::function<std::vector<PdnTurnNote>()> ReviewNotes;
    // "Hrať od tejto pozície" of the move list: a new game from the past position shown.
    std::function<void()> PlayOn;
    // Writes the players into the exported record's White and Black tags.
    std::function<void(PdnTags&)> NamePlayers;
    // Told on the window's thread when the game in progress could not be kept, instead of a
    // message box in the middle of the game. Unset, the message box.
    std::function<void(const std::string& message)> KeepFailed;

    // The record or the turn shown changed: the take-back items, the move list and the
    // last-turn marks follow it.
    void Show();
    void ShowMoveList();
    // The move list anew, when it is open (a review came or went).
    void RefreshMoveList();
    void Export();
    // A record of another game (one of the library's), through the export's dialog and messages.
    void ExportText(const std::string& text);
    void Import();
    // The clipboard: the position shown as FEN, the game as the export writes it, and a paste
    // of either (a position, a game or a file's worth of games) through the import's reader
    // and messages; a refused paste leaves the game as it was.
    void CopyPosition();
    void CopyGame();
    void Paste();
    void Resume();
    void ToggleLastTurnMark();
    bool ResumeAvailable() const;
    // Once the window is up: moves the files of the old folder over, says which kept games
    // did not read and where they were put, starts the journal, and offers back the games of
    // windows that ended abnormally.
    void BeginSession();
    // The game changed: the journal keeps it (once the session has begun).
    void JournalGame();
    // Waits until the journal is written; the message for the player when that failed.
    std::optional<std::string> FlushJournal();
    // At the close: keeps the game for resume as the last game, and says so when that failed.
    void SaveForResume();

    // The last-turn marks for a board of that size.
    std::vector<SquareOutline> Outlines(int boardSize) const;
    // The marks of the last turn before the position shown, whether the board shows them or
    // not (the picture of the board asks for them).
    std::vector<SquareOutline> ShownTurnMarks(int boardSize) const;
    MoveListWindow* MoveList() const { return moveList_; }

  private:
    std::vector<SquareOutline> TurnMarksShown() const;
    static std::vector<SquareOutline> Widened(std::vector<SquareOutline> outlines, int boardSize);
    void ShowTurnsInList();
    std::optional<std::string> RunRecordFileDialog(bool save);
    std::optional<std::string> RunQtRecordDialog(bool save, const QString& folder);
    std::optional<std::size_t> ChooseGame(const std::vector<PdnGameEntry>& games);
    // Takes the game the player chooses among those read (the only one, when one), or says
    // why it is refused.
    void AdoptChosen(std::vector<PdnGameEntry> games);
    void ShowImportRefusal(const std::string& why);
    std::string RecordText() const;
    bool WorthKeeping() const;
    JournalWriter::Entry CurrentEntry() const;
    std::optional<std::size_t> AskWhichToContinue(const std::vector<InterruptedGame>& games);
    void ShowSetAside(const SetAsideGame& damaged);

    GameController& controller_;
    QWidget& window_;
    const std::map<int, QAction*>& menuItems_;
    MoveListWindow* moveList_ = nullptr;
    bool markLastTurn_ = false; // kept in Qt's settings, not in nastavenia.kpr
    std::vector<SquareOutline> lastTurnOutlines_;
    std::unique_ptr<JournalWriter> journal_;
    bool journaling_ = false;
};

} // namespace pelmo
