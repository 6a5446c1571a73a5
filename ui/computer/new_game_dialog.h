#pragma once

// "Nová hra…": a new game with its players chosen first. Two people or one against the
// computer, the side the computer plays and its level (the same choices as the settings menu's
// "Počítač hrá za" and "Sila počítača", set through the controller), and the players' names,
// kept with QSettings and written into the record's White and Black tags. Cancel changes
// nothing; "Nová hra" of the game's own menu still starts a new game at once. Given a
// position ("Hrať od tejto pozície"), the game starts there instead, its record too.

#include "core/game_clock.h"
#include "core/game_snapshot.h"
#include "persistence/pdn.h"

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QRadioButton;
class QSpinBox;

namespace pelmo {

class GameController;
class MenuBarNote;

// The players' names as the dialog keeps them; empty for none.
struct PlayerNames {
    QString White;
    QString Black;
    static constexpr const char* kWhiteKey = "players/white";
    static constexpr const char* kBlackKey = "players/black";
    static PlayerNames Stored();
    void Store() const;
};

// The clock the dialog chose last, kept with QSettings; none until one is chosen.
inline constexpr const char* kClockMinutesKey = "clock/minutes";
inline constexpr const char* kClockIncrementKey = "clock/increment";
TimeControl StoredTimeControl();
void StoreTimeControl(const TimeControl& control);
// The clocks offered at a click: minutes a side + seconds a turn.
inline constexpr TimeControl kClockPresets[] = {{1, 1}, {3, 2}, {5, 3}, {10, 5}};
inline constexpr int kLongestClockMinutes = 180;
inline constexpr int kLongestClockIncrement = 60;

// Who plays, in words a player reads at a glance: "Biely: Jana · Čierny: počítač (Majster)";
// empty while two people without names share the board, which the window has always been.
// `shorter` gives the form for a narrow window: "Jana – počítač (Majster)", White first.
QString WhoPlays(const GameController& controller, const PlayerNames& names, bool shorter = false);

// The record's White and Black tags: a player's name, the computer and its level on its side,
// else the tags' defaults.
void NamePlayers(PdnTags& tags, const GameController& controller, const PlayerNames& names);

// Who plays, at the menu bar's free end, told again at every change of the players: by the
// dialog, or by an item under `players` (the settings menu's "Nastavenie hry", which holds
// "Počítač hrá za" and "Sila počítača").
class WhoPlaysNote {
  public:
    WhoPlaysNote(QMenuBar& bar, const GameController& controller, const QMenu& players);
    // After the dialog, and in another language.
    void Show();

  private:
    const GameController& controller_;
    MenuBarNote* note_; // the bar's
};

class NewGameDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(NewGameDialog)

  public:
    // Filled with the players as they are now; the game starts from `from` when given, else
    // from the initial position.
    NewGameDialog(GameController& controller, QWidget* parent,
                  std::optional<GameSnapshot> from = std::nullopt);

    // The choices, for the tests as for the player.
    QRadioButton* TwoPeople = nullptr;
    QRadioButton* AgainstComputer = nullptr;
    QComboBox* ComputerSide = nullptr; // Black, White
    QComboBox* Level = nullptr;        // 1..5
    QLineEdit* WhiteName = nullptr;
    QLineEdit* BlackName = nullptr;
    // The clock: none, a preset, or the minutes and seconds below it (the last item).
    QComboBox* Clock = nullptr;
    QSpinBox* ClockMinutes = nullptr;
    QSpinBox* ClockIncrement = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    // The clock as the choices give it.
    TimeControl ChosenTimeControl() const;

    // The choices taken: the names kept, the players set, and a new game begun.
    void Apply();
    const std::optional<GameSnapshot>& From() const { return from_; }

  private:
    void ShowChoices();
    // The group of the clock's choices, filled with the clock chosen last.
    QWidget* CreateClockChoices();

    GameController& controller_;
    std::optional<GameSnapshot> from_;
};

} // namespace pelmo
