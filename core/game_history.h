#pragma once

// The game's memory: a snapshot of the whole state before every action that changes the
// game, the record of the actions in the words of the turn, and undo/redo over both.
// Plain data and plain functions; the window decides when to take snapshots.

#include "game.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelmo {

// Everything a saved game holds: the piece set without its glide, the referee without
// GameOver, and whether the huff button is enabled.
struct GameSnapshot {
    TFigurky Pieces;
    TRozhodca Referee;
    bool HuffButtonEnabled = false;
};

// Compares exactly the fields a saved game stores.
bool SameSavedState(const GameSnapshot& a, const GameSnapshot& b);

GameSnapshot TakeSnapshot(const TGame& game);
// The state a new game starts from.
GameSnapshot NewGameSnapshot();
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

// The record of one game: where it started and every step since. Flat, so that copying
// it for the undo history is one allocation.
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

// The state to go back to and the record that belongs to it.
struct HistoryEntry {
    GameSnapshot State;
    GameRecord Record;
};

// Undo and redo. Each undo entry is the state before one action; a new action drops the
// redo list.
class GameHistory {
  public:
    void Push(HistoryEntry before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Both expect CanUndo/CanRedo; `current` goes onto the other list.
    HistoryEntry Undo(HistoryEntry current);
    HistoryEntry Redo(HistoryEntry current);
    std::size_t UndoCount() const { return undo_.size(); }
    const HistoryEntry& Peek() const { return undo_.back(); } // expects CanUndo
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

    // The state and record to restore, or nothing when there is nothing to undo/redo.
    std::optional<HistoryEntry> Undo(const GameSnapshot& current);
    std::optional<HistoryEntry> Redo(const GameSnapshot& current);
    // Undo until a state where `humanSide` is about to begin its turn (the computer's
    // replies are taken back with it); stops at the oldest state when there is none.
    std::optional<HistoryEntry> UndoToTurnOf(int humanSide, const GameSnapshot& current);
    // Its mirror: redo until `humanSide` is about to begin its turn again, bringing back the
    // replies taken back with it; stops at the newest state when there is none.
    std::optional<HistoryEntry> RedoToTurnOf(int humanSide, const GameSnapshot& current);
};

// The record's steps form a turn boundary here: nothing of the side to move is recorded yet.
bool AtTurnStart(const GameRecord& record);

} // namespace pelmo
