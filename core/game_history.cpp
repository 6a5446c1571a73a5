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

void RestoreSnapshot(TGame& game, const GameSnapshot& snapshot) {
    game.Pieces = WithoutGlide(snapshot.Pieces);
    game.Referee = TRozhodca::Create(game.Ui);
    game.Referee.Turn = snapshot.Referee.Turn;
    game.Referee.ChainActive = snapshot.Referee.ChainActive;
    game.Referee.MaxCaptures = snapshot.Referee.MaxCaptures;
    game.Referee.CaptureCount = snapshot.Referee.CaptureCount;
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

void GameHistory::Push(HistoryEntry before) {
    undo_.push_back(std::move(before));
    redo_.clear();
}

HistoryEntry GameHistory::Undo(HistoryEntry current) {
    HistoryEntry back = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(std::move(current));
    return back;
}

HistoryEntry GameHistory::Redo(HistoryEntry current) {
    HistoryEntry forward = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(std::move(current));
    return forward;
}

void GameHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

bool GameJournal::Observe(const GameSnapshot& before, const GameSnapshot& after) {
    std::vector<RecordStep> steps = StepsOfAction(Record, before, after);
    if (steps.empty()) {
        return false;
    }
    History.Push({before, Record});
    Record.Steps.insert(Record.Steps.end(), steps.begin(), steps.end());
    return true;
}

void GameJournal::Replaced(const GameSnapshot& before, GameRecord record) {
    History.Push({before, std::move(Record)});
    Record = std::move(record);
}

std::optional<HistoryEntry> GameJournal::Undo(const GameSnapshot& current) {
    if (!History.CanUndo()) {
        return std::nullopt;
    }
    HistoryEntry back = History.Undo({current, std::move(Record)});
    Record = back.Record;
    return back;
}

std::optional<HistoryEntry> GameJournal::Redo(const GameSnapshot& current) {
    if (!History.CanRedo()) {
        return std::nullopt;
    }
    HistoryEntry forward = History.Redo({current, std::move(Record)});
    Record = forward.Record;
    return forward;
}

std::optional<HistoryEntry> GameJournal::UndoToTurnOf(int humanSide, const GameSnapshot& current) {
    std::optional<HistoryEntry> back = Undo(current);
    while (back && History.CanUndo() &&
           !(back->State.Referee.Turn == humanSide && AtTurnStart(back->Record))) {
        back = Undo(back->State);
    }
    return back;
}

std::optional<HistoryEntry> GameJournal::RedoToTurnOf(int humanSide, const GameSnapshot& current) {
    std::optional<HistoryEntry> forward = Redo(current);
    while (forward && History.CanRedo() &&
           !(forward->State.Referee.Turn == humanSide && AtTurnStart(forward->Record))) {
        forward = Redo(forward->State);
    }
    return forward;
}

} // namespace pelmo
