#include "game_keeper.h"

namespace pelmo {

void GameKeeper::Restore(const GameSnapshot& state) {
    // The restored state has no glide; a running one would only end on the next tick.
    game_.Ui.SetTimerEnabled(false);
    RestoreSnapshot(game_, state);
    game_.Referee.Update(game_.Pieces, game_.Settings, game_.Ui);
    game_.Ui.RefreshView();
}

void GameKeeper::Adopt(const GameSnapshot& state, GameRecord record) {
    Journal.Replaced(TakeSnapshot(game_), std::move(record));
    Restore(state);
}

bool GameKeeper::Undo() {
    std::optional<GameSnapshot> back = Journal.Undo(TakeSnapshot(game_));
    if (back) {
        Restore(*back);
    }
    return back.has_value();
}

bool GameKeeper::Redo() {
    std::optional<GameSnapshot> forward = Journal.Redo(TakeSnapshot(game_));
    if (forward) {
        Restore(*forward);
    }
    return forward.has_value();
}

bool GameKeeper::UndoToTurnOf(int humanSide) {
    std::optional<GameSnapshot> back = Journal.UndoToTurnOf(humanSide, TakeSnapshot(game_));
    if (back) {
        Restore(*back);
    }
    return back.has_value();
}

bool GameKeeper::RedoToTurnOf(int humanSide) {
    std::optional<GameSnapshot> forward = Journal.RedoToTurnOf(humanSide, TakeSnapshot(game_));
    if (forward) {
        Restore(*forward);
    }
    return forward.has_value();
}

} // namespace pelmo
