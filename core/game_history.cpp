#include "game_history.h"

#include <utility>

namespace pelmo {

namespace {

// A piece set that keeps only what a saved game stores: the glide fields as a new set has
// them, so a restored state never resumes half a glide.
TFigurky WithoutGlide(const TFigurky& pieces) {
    TFigurky kept;
    kept.Pos = pieces.Pos;
    kept.King = pieces.King;
    kept.Alive = pieces.Alive;
    kept.Selected = pieces.Selected;
    kept.SelX = pieces.SelX;
    kept.SelY = pieces.SelY;
    kept.HuffMode = pieces.HuffMode;
    return kept;
}

// The turn in progress has already moved (its From is recorded).
bool TurnHasMoved(const std::vector<RecordStep>& steps) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->Kind == StepKind::Finish) {
            return false;
        }
        if (step->Kind == StepKind::From) {
            return true;
        }
    }
    return false;
}

// What one action did to the board: the piece that moved (from, to) and the piece taken.
struct BoardChange {
    std::optional<Cell> From;
    std::optional<Cell> To;
    std::optional<Cell> Taken;
};

BoardChange ChangeBetween(const TFigurky& before, const TFigurky& after) {
    BoardChange change;
    ForEachPiece([&](int c, int i) {
        if (!before.Alive[c][i]) {
            return;
        }
        if (after.Alive[c][i] && !(before.Pos[c][i] == after.Pos[c][i])) {
            change.From = before.Pos[c][i];
            change.To = after.Pos[c][i];
        } else if (!after.Alive[c][i]) {
            change.Taken = before.Pos[c][i];
        }
    });
    return change;
}

} // namespace

bool SameSavedState(const GameSnapshot& a, const GameSnapshot& b) {
    const TFigurky& p = a.Pieces;
    const TFigurky& q = b.Pieces;
    const TRozhodca& r = a.Referee;
    const TRozhodca& s = b.Referee;
    return p.Pos == q.Pos && p.King == q.King && p.Alive == q.Alive && p.Selected == q.Selected &&
           p.SelX == q.SelX && p.SelY == q.SelY && p.HuffMode == q.HuffMode && r.Turn == s.Turn &&
           r.ChainActive == s.ChainActive && r.MaxCaptures == s.MaxCaptures &&
           r.CaptureCount == s.CaptureCount && a.HuffButtonEnabled == b.HuffButtonEnabled;
}

GameSnapshot TakeSnapshot(const TGame& game) {
    // A glide still running counts as ended: a man gliding onto its far row is crowned, as
    // the referee already judges it.
    GameSnapshot snapshot{WithoutGlide(game.PositionAfterGlide()), game.Referee,
                          game.Ui.ButtonEnabled(Button::Huff)};
    snapshot.Referee.GameOver = false;
    return snapshot;
}

GameSnapshot NewGameSnapshot() {
    return GameSnapshot{};
}

GameSnapshot TurnStart(const TFigurky& pieces, int side) {
    GameSnapshot state;
    state.Pieces = pieces;
    state.Referee.Turn = side;
    for (int index = 1; index <= 8; ++index) {
        state.Referee.MaxCaptures[side][index] = pieces.LongestCapture(side, index);
    }
    return state;
}

void RestoreSnapshot(TGame& game, const GameSnapshot& snapshot) {
    game.Pieces = WithoutGlide(snapshot.Pieces);
    game.Referee = TRozhodca::Create(game.Ui);
    game.Referee.Turn = snapshot.Referee.Turn;
    game.Referee.ChainActive = snapshot.Referee.ChainActive;
    game.Referee.MaxCaptures = snapshot.Referee.MaxCaptures;
    game.Referee.CaptureCount = snapshot.Referee.CaptureCount;
    // A game the players ended stays ended: its end is part of the state, as its position is.
    game.Referee.EndedBy = snapshot.Referee.EndedBy;
    game.Referee.Loser = snapshot.Referee.Loser;
    game.Referee.GameOver = snapshot.Referee.EndedBy != PlayersEnd::None;
    game.Ui.SetButtonEnabled(Button::Huff, snapshot.HuffButtonEnabled);
}

bool GameRecord::FromInitial() const {
    return SameSavedState(Start, NewGameSnapshot());
}

std::vector<RecordStep> StepsOfAction(const GameRecord& record, const GameSnapshot& before,
                                      const GameSnapshot& after) {
    if (after.Referee.Turn != before.Referee.Turn) {
        return {{StepKind::Finish, {}, false}};
    }
    const BoardChange change = ChangeBetween(before.Pieces, after.Pieces);
    if (change.To) {
        std::vector<RecordStep> steps;
        if (!TurnHasMoved(record.Steps)) {
            steps.push_back({StepKind::From, *change.From, false});
        }
        steps.push_back({StepKind::To, *change.To, change.Taken.has_value()});
        return steps;
    }
    if (change.Taken) {
        return {{StepKind::Huff, *change.Taken, false}};
    }
    return {};
}

bool AtTurnStart(const GameRecord& record) {
    return record.Steps.empty() ? !record.Start.Referee.ChainActive
                                : record.Steps.back().Kind == StepKind::Finish;
}

RecordChange ApplyRecordChange(GameRecord& record, RecordChange change) {
    RecordChange inverse;
    if (change.Whole) {
        inverse.Whole =
            std::make_unique<GameRecord>(std::exchange(record, std::move(*change.Whole)));
        return inverse;
    }
    std::vector<RecordStep>& steps = record.Steps;
    const auto kept = steps.begin() + static_cast<std::ptrdiff_t>(change.KeptSteps);
    inverse.KeptSteps = change.KeptSteps;
    inverse.Added.assign(kept, steps.end());
    steps.erase(kept, steps.end());
    steps.insert(steps.end(), change.Added.begin(), change.Added.end());
    return inverse;
}

void GameHistory::Push(HistoryEntry before) {
    undo_.push_back(std::move(before));
    redo_.clear();
}

namespace {

// Takes the newest entry of `from`, puts its record back and files the way back in `to`.
GameSnapshot Step(std::vector<HistoryEntry>& from, std::vector<HistoryEntry>& to,
                  const GameSnapshot& current, GameRecord& record) {
    HistoryEntry entry = std::move(from.back());
    from.pop_back();
    to.push_back({current, ApplyRecordChange(record, std::move(entry.Record))});
    return entry.State;
}

} // namespace

GameSnapshot GameHistory::Undo(const GameSnapshot& current, GameRecord& record) {
    return Step(undo_, redo_, current, record);
}

GameSnapshot GameHistory::Redo(const GameSnapshot& current, GameRecord& record) {
    return Step(redo_, undo_, current, record);
}

void GameHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

bool GameJournal::Observe(const GameSnapshot& before, const GameSnapshot& after) {
    std::vector<RecordStep> steps = StepsOfAction(Record, before, after);
    if (steps.empty()) {
        // A resignation, an agreed draw or a flag changes no step, yet undo must take it back.
        if (before.Referee.EndedBy == after.Referee.EndedBy) {
            return false;
        }
        History.Push({before, RecordChange{Record.Steps.size(), {}, nullptr}});
        return true;
    }
    History.Push({before, RecordChange{Record.Steps.size(), {}, nullptr}});
    Record.Steps.insert(Record.Steps.end(), steps.begin(), steps.end());
    return true;
}

void GameJournal::Replaced(const GameSnapshot& before, GameRecord record) {
    History.Push(
        {before,
         RecordChange{
             0, {}, std::make_unique<GameRecord>(std::exchange(Record, std::move(record)))}});
}

std::optional<GameSnapshot> GameJournal::Undo(const GameSnapshot& current) {
    if (!History.CanUndo()) {
        return std::nullopt;
    }
    return History.Undo(current, Record);
}

std::optional<GameSnapshot> GameJournal::Redo(const GameSnapshot& current) {
    if (!History.CanRedo()) {
        return std::nullopt;
    }
    return History.Redo(current, Record);
}

std::optional<GameSnapshot> GameJournal::UndoToTurnOf(int humanSide, const GameSnapshot& current) {
    std::optional<GameSnapshot> back = Undo(current);
    while (back && History.CanUndo() && !(back->Referee.Turn == humanSide && AtTurnStart(Record))) {
        back = Undo(*back);
    }
    return back;
}

std::optional<GameSnapshot> GameJournal::RedoToTurnOf(int humanSide, const GameSnapshot& current) {
    std::optional<GameSnapshot> forward = Redo(current);
    while (forward && History.CanRedo() &&
           !(forward->Referee.Turn == humanSide && AtTurnStart(Record))) {
        forward = Redo(*forward);
    }
    return forward;
}

} // namespace pelmo
