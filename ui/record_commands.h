#pragma once

// The commands around the game's record: the move list, export and import of the record,
// the last-turn mark, and keeping the game in progress for "Pokračovať v poslednej hre".
// Whatever changes the game (an import, a resume, the turn shown from the move list) goes
// through the controller; this class reads and writes the files and shows the record.

#include "piece_drawing.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace pelmo {

class GameController;
class MoveListWindow;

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

    QString ResumeFolder; // where the game in progress is kept at the close
    // Tests answer the record file dialogs here (save: the export); empty means Qt's dialog.
    std::function<std::optional<std::string>(bool save)> RunRecordDialog;

    // The record or the turn shown changed: the take-back items, the move list and the
    // last-turn marks follow it.
    void Show();
    void ShowMoveList();
    void Export();
    void Import();
    void Resume();
    void ToggleLastTurnMark();
    bool ResumeAvailable() const;
    // At the close: keeps a game in progress for resume.
    void SaveForResume();

    // The last-turn marks for a board of that size.
    std::vector<SquareOutline> Outlines(int boardSize) const;
    MoveListWindow* MoveList() const { return moveList_; }

  private:
    void ShowTurnsInList();
    std::optional<std::string> RunRecordFileDialog(bool save);
    std::string RecordText() const;
    QString ResumePath(const char* name) const;

    GameController& controller_;
    QWidget& window_;
    const std::map<int, QAction*>& menuItems_;
    MoveListWindow* moveList_ = nullptr;
    bool markLastTurn_ = false; // kept in Qt's settings, not in nastavenia.kpr
    std::vector<SquareOutline> lastTurnOutlines_;
};

} // namespace pelmo
