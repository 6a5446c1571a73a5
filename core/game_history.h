#pragma once

// The game's memory: a snapshot of the whole state before every action that changes the
// game, the record of the actions in the words of the turn, and undo/redo over both.
// Plain data and plain functions; the window decides when to take snapshots.

#include "game.h"
#include "game_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pelmo {

// Compares exactly the fields a saved game stores.
bool SameSavedState(const GameSnapshot& a, const GameSnapshot& b);

GameSnapshot TakeSnapshot(const TGame& game);
// The state a new game starts from.
GameSnapshot NewGameSnapshot();
// The state at the start of `side`'s turn with these pieces, no huff offered: the side's
// longest captures counted, as the referee counts them when a turn begins. A game set up from
// a position (a FEN, the editor, a rule's diagram) starts so.
GameSnapshot TurnStart(const TFigurky& pieces, int side);
// Puts the snapshot in place of the game as opening a game does: a fresh piece set and
// referee filled from it and the huff button set. Neither updates nor repaints.
void RestoreSnapshot(TGame& game, const GameSnapshot& snapshot);

// One step of the record. From is written once per turn, with the first move.
enum class StepKind : std::uint8_t { Huff, From, To, Finish };
struct RecordStep {
    StepKind Kind = StepKind::Finish;
    Cell At;
    bool Capture = false; // To only: the move jumped a piece
    friend bool operator==(const RecordStep&, const RecordStep&) = default;
};

// The record of one game: where it started and every step since.
struct GameRecord {
    GameSnapshot Start = NewGameSnapshot();
    std::vector<RecordStep> Steps;

    // The game began from a new game's starting position.
    bool FromInitial() const;
};

// The steps of the action that led from `before` to `after` (both taken around one handler
// of the game), given the record so far: a move yields To (preceded by From on the turn's
// first move), a huff removal Huff, the end of a turn Finish. Empty when the handler changed
// nothing a record holds (a selection, the huff mode, a crown, a refused click).
std::vector<RecordStep> StepsOfAction(const GameRecord& record, const GameSnapshot& before,
                                      const GameSnapshot& after);

// How to turn the record of one state into the record of another without copying it: the
// record keeps its first KeptSteps steps and gets Added after them, or, when a whole game
// was replaced, Whole takes its place. An action's entry adds nothing (the steps it recorded
// are cut off again), its redo entry holds just those steps, and only a replaced game keeps a
// record of its own, the one it replaced, moved and never copied. So the history grows with
// the game's length, not with its square.
struct RecordChange {
    std::size_t KeptSteps = 0;
    std::vector<RecordStep> Added;
    std::unique_ptr<GameRecord> Whole;
};

// Applies the change to the record and returns the change that undoes it.
RecordChange ApplyRecordChange(GameRecord& record, RecordChange change);

// The state to go back to and how to bring its record back.
struct HistoryEntry {
    GameSnapshot State;
    RecordChange Record;
};

// Undo and redo. Each undo entry is the state before one action; a new action drops the
// redo list.
class GameHistory {
  public:
    void Push(HistoryEntry before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Both expect CanUndo/CanRedo. They put the record back as it was in the entry's state
    // and return that state; `current`, the state the record belonged to, goes onto the
    // other list.
    GameSnapshot Undo(const GameSnapshot& current, GameRecord& record);
    GameSnapshot Redo(const GameSnapshot& current, GameRecord& record);
    std::size_t UndoCount() const { return undo_.size(); }
    void Clear();

  private:
    std::vector<HistoryEntry> undo_;
    std::vector<HistoryEntry> redo_;
};

// The record of the game in play together with its undo history; the window feeds it the
// state around every handler and every replacement of the game.
class GameJournal {
  public:
    GameRecord Record;
    GameHistory History;

    // After a handler ran: records its action and remembers `before` for undo. True when
    // the handler was an action.
    bool Observe(const GameSnapshot& before, const GameSnapshot& after);
    // A new, opened or imported game replaced `before`; undo brings `before` back.
    void Replaced(const GameSnapshot& before, GameRecord record);

    // The state to restore, Record already put back to its record; nothing when there is
    // nothing to undo/redo.
    std::optional<GameSnapshot> Undo(const GameSnapshot& current);
    std::optional<GameSnapshot> Redo(const GameSnapshot& current);
    // Undo until a state where `humanSide` is about to begin its turn (the computer's
    // replies are taken back with it); stops at the oldest state when there is none.
    std::optional<GameSnapshot> UndoToTurnOf(int humanSide, const GameSnapshot& current);
    // Its mirror: redo until `humanSide` is about to begin its turn again, bringing back the
    // replies taken back with it; stops at the newest state when there is none.
    std::optional<GameSnapshot> RedoToTurnOf(int humanSide, const GameSnapshot& current);
};

// The record's steps form a turn boundary here: nothing of the side to move is recorded yet.
bool AtTurnStart(const GameRecord& record);

} // namespace pelmo
