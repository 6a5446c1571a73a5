#pragma once

// The one way into the game. Every input that may change it, a person's or the computer's,
// comes here: a click on the board (by mouse or by the keyboard's cursor), Enter and Space,
// the three buttons, the glide's ticks, the computer's actions, take-back, and the commands
// that replace the game (new, open, import, resume). The controller decides whether an input
// counts now, runs the game's handler, has the record note what changed, and asks the window
// for the repaint. Nothing else calls TGame's handlers; the window only lays out and paints.
//
// A person's input counts only while the game on the board is the person's to play: not
// while the computer's side is to move, not while a past position from the move list is
// shown (that position is only looked at), and not while the position editor has the board.

#include "core/game.h"
#include "core/game_clock.h"
#include "core/game_keeper.h"
#include "core/turn_action.h"
#include "core/types.h"
#include "ui/desktop/sound_files.h"

#include <QColor>
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pelmo {

// Where the keyboard's cursor appears: White's corner, since White moves first. It is drawn
// as a cyan frame, unlike the gold and purple of the last-turn mark and the hint's rounded
// frames (the rules' diagrams draw it the same way).
inline constexpr Cell kBoardCursorStart{0, 7};
inline const QColor kBoardCursorColor{0, 220, 255};
inline constexpr int kBoardCursorWidth = 3;

class QtToolkit;
class TNastavenia;

// What the controller asks of the computer opponent (ComputerPlayer), which in turn plays
// through the controller.
class Opponent {
  public:
    virtual ~Opponent() = default;
    virtual int Side() const = 0; // 0: nobody (two people play)
    virtual void SetSide(int side) = 0;
    virtual int Level() const = 0; // 1..5
    virtual void SetLevel(int level) = 0;
    // The side to move is the computer's: a person's input does not count.
    virtual bool IsComputersMove() const = 0;
    // Drops a running search and the actions not yet played.
    virtual void Cancel() = 0;
    // Another game took the board's place: what was learnt of this one no longer helps.
    virtual void GameReplaced() = 0;
    virtual void Hint() = 0;
    virtual void ClearHint() = 0;
};

class GameController {
  public:
    GameController(QtToolkit& ui, TNastavenia& settings);
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // What the controller asks of the window around it, set once by the window.
    std::function<void()> Repaint = [] {};          // paint the shown position anew
    std::function<void()> PieceSetReplaced = [] {}; // a new piece set: its sprite sheet afresh
    std::function<void()> RecordChanged = [] {};    // the record, or the turn shown, changed
    std::function<void()> GameChanged = [] {};      // the game itself may have changed: journal it
    // The game in play has just ended, however it ended: by the rules, the draw button, the
    // players (a resignation, a draw agreed) or the clock (EndByPlayers). Told once for each
    // end as it happens, never for a game that comes ended (opened, imported, undone or redone
    // to) nor for a lesson's.
    std::function<void()> GameEnded = [] {};
    // What was heard of an action of either side: a step, a capture, a crown, a huff, the end.
    std::function<void(Sound)> Sounded = [](Sound) {};

    // The game clock. The time it reads (a steady clock's milliseconds; tests set their own).
    // A new game gets the time control chosen last (none by default); any other game (opened,
    // imported, resumed, set up) is played without one. A turn's end charges the mover and
    // starts the other side's clock; the window's timer calls CheckClock, which ends the game
    // as lost on time when a flag has fallen; undo and redo put the clocks back with the
    // position. A lesson's turns are on nobody's clock: the game's waits with the game.
    std::function<ClockMs()> ClockNow;
    void SetTimeControl(const TimeControl& control) { nextControl_ = control; }
    const TimeControl& NextTimeControl() const { return nextControl_; }
    const GameClock& Clock() const { return clock_; }
    void CheckClock();
    // The colour that lost on time, 0 for none.
    int LostOnTime() const;
    // Each turn's clock (the mover's time left once it had made it), as many as the record has
    // turns, empty without a clock.
    std::vector<std::optional<ClockMs>> TurnClocks() const;
    // The search's time for the computer's turn: the level's own, bounded by the clock.
    ClockMs ComputerBudget(ClockMs levelBudget) const;
    // The computer starts thinking (its clock runs, if it had stopped), and has chosen its
    // turn: the glides and pauses that show it are on nobody's clock.
    void ComputerThinks();
    void ComputerTurnChosen();

    // Start-up: the game is created once the board it paints on exists; Start judges the
    // position once the window is laid out. Stop, before the window goes, drops the computer
    // opponent and its search.
    void CreateGame();
    void Start();
    void Stop();

    // The state, for painting and for the commands around the record.
    const TGame& Game() const { return *game_; }
    bool HasGame() const { return game_ != nullptr; }
    const GameKeeper& Keeper() const { return *keeper_; }
    const GameRecord& Record() const { return keeper_->Journal.Record; }
    // The computer opponent, which the controller keeps until Stop. Until one is given, and
    // after Stop, nobody plays for the computer.
    void SetOpponent(std::unique_ptr<Opponent> computer);
    TNastavenia& Settings() { return settings_; }
    // Who plays: the side the computer plays (0 for two people) and its level, as the menu
    // "Počítač hrá za" and "Sila počítača" show them. During a lesson, those of the game that
    // waits aside.
    int ComputerSide() const;
    int ComputerLevel() const;
    void SetPlayers(int computerSide, int level);
    QtToolkit& Ui() { return ui_; }

    // The settings menu's items (the look, the marks, the rule for a side without a move):
    // the settings' handler runs here, so that a change of the rules the referee reads
    // reaches the computer's search as well.
    void ChooseSetting(MenuItem item);

    // A position put on the board as it stands, outside the game's handlers and the record
    // (one set up by hand, as the tests do): the referee takes stock of it, and the computer
    // drops what it was thinking of.
    void SetUpPosition(const TFigurky& pieces, const TRozhodca& referee);

    // A past position from the move list, or one of the analysis view's lines, shown
    // read-only; the turn of the record it follows, -1 for a position off the record.
    const std::optional<GameSnapshot>& Browsed() const { return browsed_; }
    int BrowsedTurn() const { return browsedTurn_; }
    const TFigurky& ShownPieces() const;
    const TRozhodca& ShownReferee() const;
    // The keyboard's board cursor: none until the first arrow key, and none again after a
    // mouse click on the board, so that a mouse player sees the picture the game has always
    // drawn. The next arrow key shows it where it was.
    std::optional<Cell> BoardCursor() const {
        return cursorShown_ ? std::optional<Cell>(cursor_) : std::nullopt;
    }

    // False while the computer's side is to move or a past position is shown: a person's
    // clicks, keys and buttons do nothing then.
    bool PersonMayAct() const;

    // A person's input.
    void MouseClick(Cell at);
    void MoveCursor(int dx, int dy); // while the cursor is hidden, only shows it
    void CursorClick();
    void KeyPress(char key); // kKeyEnter, kKeySpace
    void ButtonClick(Button button);

    // The glide's timer, Timer1.
    void GlideTick();

    // The computer's input, through the record like a person's. PlayComputerAction is false
    // when the game refused the action.
    bool PlayComputerAction(const Action& action);
    void EndComputersOpenedTurn();
    // The computer may act now: the game is on the board and nothing is left to redo, since
    // a reply of its own would throw away the reply that redo brings back.
    bool ComputerMayAct() const;

    // The game ends as its players end it: a resignation, a draw agreed, a flag (TRozhodca::
    // EndByPlayers). Undo takes it back as it takes back a turn. Nothing when the game is over
    // already or in a lesson; the computer's search stops.
    void EndByPlayers(PlayersEnd how, int loser);
    // The side a person plays: against the computer the other one, between people the side to
    // move. That side resigns with Hra → Vzdať sa, or offers the draw.
    int PersonsSide() const;
    // A resignation or a draw may be offered now: a game in play on the board, not a lesson.
    bool PlayersMayEnd() const;

    // Take-back. Against the computer, undo goes back to the start of the person's last turn
    // and redo forward to the start of the next, bringing back the computer's reply as it was.
    void Undo();
    void Redo();

    // The commands that replace the game. A cancelled or failed open keeps the game whole:
    // its position, its end and its record.
    void NewGame();
    void OpenGame();
    void SaveGame();
    // A game read with its record (an imported record, a resumed game), in place of this one.
    // `endedByDraw` when its players had ended it with the draw button, which neither a record
    // nor a saved game holds: it ends so again as the button ends it, with its message,
    // whoever's side is to move.
    void Adopt(const GameSnapshot& state, GameRecord record, bool endedByDraw);

    // The move list: a past position shown read-only, and back to the game.
    void ShowTurn(int turn);
    void ReturnToGame();
    // Any position shown read-only as the move list shows a past one (a position along one of
    // the analysis view's lines); the game waits meanwhile, and whatever ends the browsing of
    // the move list ends this as well.
    void ShowPosition(const GameSnapshot& position);

    // "Poradiť ťah": the computer looks for the best turn; a click on the board ends it.
    void Hint();

    // The position editor on the board. While it edits, the board shows the position it hands
    // over (as a position off the record is shown, Browsed() with turn -1), a click on the
    // board or on the keyboard's cursor goes to `click` instead of the game, and nothing
    // reaches the game: a person's input does nothing, the computer's search is dropped, the
    // clock and a glide under way wait. Whatever ends the browsing of a past position (a new,
    // opened or imported game, take-back, a turn of the move list, a lesson), and what reads
    // the game (saving it, the hint), ends the editing first, as LeaveEditing does: the game
    // comes back exactly as it was, and `ended` tells the editor. Editing again while editing
    // only shows the position anew.
    void EditPosition(const GameSnapshot& shown, std::function<void(Cell)> click,
                      std::function<void()> ended);
    void ShowEdited(const GameSnapshot& shown); // nothing unless editing
    void LeaveEditing();
    bool Editing() const { return editing_ != nullptr; }

    // A lesson: a position of its own, played on the board like a game (take-back included)
    // while the game in progress waits aside with its record, its take-back, its buttons and
    // its opponent; LeaveLesson puts it back exactly as it was. Entering again while in a
    // lesson replaces only the lesson. Nobody plays for the computer in a lesson.
    void EnterLesson(const GameSnapshot& start);
    void LeaveLesson();
    bool InLesson() const { return parked_ != nullptr; }
    // In a lesson, the side to move changed or the game ended: the player's turn is over.
    std::function<void()> LessonTurnEnded = [] {};

    // Asks the window for a repaint of what it shows (the hint, the cursor, a past position).
    void RequestRepaint();

    // Runs a command so that no exception reaches Qt's event loop: a failure is shown as a
    // message instead.
    template <typename Body> void Guarded(Body&& body) {
        try {
            body();
        } catch (const std::exception& failure) {
            ShowFailure(failure.what());
        } catch (...) {
            ShowFailure("");
        }
    }

  private:
    // Runs a handler of the game and records what it did. The draw button ends the game
    // without changing what a saved game holds, and that end is news as well.
    // `newEnd`: an end it brings is news (GameEnded), not an end the game came with. A flag
    // that fell before the action ends the game instead.
    template <typename Handler> void Recorded(Handler&& handler, bool newEnd = true) {
        CheckClock();
        const ActionWitness before = Witness();
        const bool acted = keeper_->Act(std::forward<Handler>(handler));
        Heard(before, acted);
        if (acted || game_->Referee.GameOver != before.Over) {
            NotifyRecordChanged();
        }
        if (newEnd && !before.Over && game_->Referee.GameOver && !parked_) {
            GameEnded();
        }
    }
    // What an action changed, for the clock and the sounds.
    struct ActionWitness {
        std::size_t Depth = 0;
        ClockSnapshot Clocks{};
        int Turn = 0;
        bool Over = false;
        bool Huffing = false;
        int Pieces = 0;
        int Kings = 0;
        std::array<int, 64> Cells{};
    };
    ActionWitness Witness() const;
    void Heard(const ActionWitness& before, bool acted);
    // A turn ended (or the game did): the mover is charged and the other side's clock runs.
    void ChargeTurn(const ActionWitness& before, bool ended);
    // What the action sounded like; nothing for one that moved no piece.
    std::optional<Sound> SoundOf(const ActionWitness& before) const;
    // A new game's clock, or none.
    void StartClock(const TimeControl& control);
    // Around undo and redo: the clocks of the state left, and those of the state reached.
    void KeepClocks();
    // Before another game takes the board's place (new, opened, adopted): undo of it brings
    // these clocks back.
    void ClocksBeforeReplace(std::size_t depth, const ClockSnapshot& clocks);
    void RestoreClocks();
    ClockMs Now() const;
    // A person's input: nothing when it does not count now.
    template <typename Handler> void PersonInput(Handler&& handler) {
        if (PersonMayAct()) {
            Guarded([&] { Recorded(std::forward<Handler>(handler)); });
        }
    }
    void BoardClick(Cell at);
    // The draw button: the draw and its message, nothing else. The buttons keep their state
    // until the next update, so the draw button, still lit, says "Remiza" again if pressed.
    void PressDraw();
    void ShowButtonsOf(const GameSnapshot& shown);
    void Browse(GameSnapshot shown, int turn);
    void NotifyRecordChanged();
    void ShowFailure(const char* what);

    struct ParkedGame;
    std::unique_ptr<ParkedGame> parked_; // the game in progress, during a lesson
    struct EditedGame;
    std::unique_ptr<EditedGame> editing_; // what waits while the editor has the board
    int lessonSide_ = 0;

    QtToolkit& ui_;
    TNastavenia& settings_;
    std::unique_ptr<TGame> game_;
    std::unique_ptr<GameKeeper> keeper_;
    std::unique_ptr<Opponent> computer_;
    std::optional<GameSnapshot> browsed_;
    int browsedTurn_ = -1;
    Cell cursor_ = kBoardCursorStart;
    bool cursorShown_ = false;
    TimeControl nextControl_;
    GameClock clock_;
    bool flagging_ = false;      // CheckClock is ending the game on time
    TimeControl clockedControl_; // the last game's with a clock
    ClockTrail trail_;
    std::vector<std::optional<ClockMs>> turnClocks_;
};

} // namespace pelmo
