#pragma once

// What the window does for take-back: every handler of the game runs through Act, every
// replacement of the game (new, opened, imported) through Replace, and Undo/Redo put an
// earlier state back the way opening a game does (fresh objects, Update, RefreshView).

#include "game_history.h"

#include <utility>

namespace pelmo {

class GameKeeper {
  public:
    explicit GameKeeper(TGame& game) : game_(game) {}

    GameJournal Journal;

    // Runs a handler (a click, a key, a button); true when it was an action the record keeps.
    template <typename Handler> bool Act(Handler&& handler) {
        const GameSnapshot before = TakeSnapshot(game_);
        std::forward<Handler>(handler)();
        return Journal.Observe(before, TakeSnapshot(game_));
    }

    // Runs a command that may replace the game. When it did (the state changed, or a game
    // with a record was replaced), the new game's record starts at its state and undo brings
    // the old game back. A cancelled dialog, or a failed open that fell back to the backup
    // of the same game, leaves record and history as they were.
    template <typename Command> void Replace(Command&& command) {
        const GameSnapshot before = TakeSnapshot(game_);
        std::forward<Command>(command)();
        const GameSnapshot after = TakeSnapshot(game_);
        if (!SameSavedState(before, after) || !Journal.Record.Steps.empty()) {
            GameRecord record;
            record.Start = after;
            Journal.Replaced(before, std::move(record));
        }
    }

    // A game read together with its record (an imported record, a resumed game): puts it in
    // place of the current one, undoably.
    void Adopt(const GameSnapshot& state, GameRecord record);

    bool CanUndo() const { return Journal.History.CanUndo(); }
    bool CanRedo() const { return Journal.History.CanRedo(); }
    bool Undo();
    bool Redo();
    // Takes back the computer's replies too: back to the start of `humanSide`'s last turn.
    bool UndoToTurnOf(int humanSide);
    // Its mirror: brings back the person's turn and the computer's replies as they were.
    bool RedoToTurnOf(int humanSide);

  private:
    void Restore(const GameSnapshot& state);

    TGame& game_;
};

} // namespace pelmo
