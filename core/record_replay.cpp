#include "record_replay.h"

#include "notation.h"

#include <algorithm>

namespace pelmo {

namespace {

PlayOptions QuietRules(const PlayOptions& rules) {
    PlayOptions quiet = rules;
    quiet.Animations = false;    // crowns at once, no timer
    quiet.MarkCapturable = true; // the huff button explains nothing in a message box
    quiet.UseTextures = false;
    return quiet;
}

const RecordedTurn* LastFinishedTurn(const std::vector<RecordedTurn>& turns) {
    for (auto turn = turns.rbegin(); turn != turns.rend(); ++turn) {
        if (turn->Finished) {
            return &*turn;
        }
    }
    return nullptr;
}

// Plays the record's steps [first, end); false at the first one the rules refuse.
bool ReplaySteps(RecordReplay& replay, const GameRecord& record, std::size_t first,
                 std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        if (!replay.Play(record.Steps[i])) {
            return false;
        }
    }
    return true;
}

// The cells (as they stand after) of the pieces alive before and captured since.
std::vector<Cell> TakenBetween(const TFigurky& before, const TFigurky& after) {
    std::vector<Cell> taken;
    ForEachPiece([&](int c, int i) {
        if (before.Alive[c][i] && !after.Alive[c][i]) {
            taken.push_back(after.Pos[c][i]);
        }
    });
    return taken;
}

} // namespace

Action ToAction(const RecordStep& step) {
    switch (step.Kind) {
    case StepKind::Huff:
        return {ActionKind::Huff, step.At};
    case StepKind::From:
        return {ActionKind::From, step.At};
    case StepKind::To:
        return {ActionKind::To, step.At};
    case StepKind::Finish:
        break;
    }
    return {ActionKind::Finish, {}};
}

AsideGame::AsideGame(Toolkit& ui, const PlayOptions& rules, const GameSnapshot& start)
    : game_(ui, rules) {
    RestoreSnapshot(game_, start);
    game_.Referee.Update(game_.Pieces, rules, ui);
}

bool AsideGame::Play(const Action& action) {
    return PlayAction(game_, action);
}

void AsideGame::SwitchHuffMode() {
    game_.SpeedButton3Click();
}

void AsideGame::GlideTick() {
    game_.Timer1Timer();
}

RecordReplay::RecordReplay(const GameSnapshot& start, const PlayOptions& rules)
    : rules_(QuietRules(rules)), game_(ui_, rules_, start) {
    record_.Start = start;
}

bool RecordReplay::PlayAndRecord(const Action& action) {
    const GameSnapshot before = State();
    if (!game_.Play(action)) {
        return false;
    }
    const std::vector<RecordStep> steps = StepsOfAction(record_, before, State());
    record_.Steps.insert(record_.Steps.end(), steps.begin(), steps.end());
    return true;
}

bool RecordReplay::Play(const RecordStep& step) {
    const TFigurky& pieces = Game().Pieces;
    const TRozhodca& referee = Game().Referee;
    if (step.Kind == StepKind::From && referee.ChainActive && pieces.Selected &&
        Cell{pieces.SelX, pieces.SelY} == step.At && !referee.GameOver) {
        // A game opened in the middle of a chain: the piece is selected and has moved.
        return true;
    }
    // A player who switched the huff mode on and then moved instead switched it off first;
    // the record keeps only the move.
    const bool huffModeOff = (step.Kind == StepKind::From || step.Kind == StepKind::To) &&
                             pieces.HuffMode != 0 && !referee.GameOver;
    if (huffModeOff) {
        game_.SwitchHuffMode();
    }
    if (PlayAndRecord(ToAction(step))) {
        return true;
    }
    if (huffModeOff) {
        game_.SwitchHuffMode();
    }
    return false;
}

std::optional<GameSnapshot> StateAfterSteps(const GameRecord& record, std::size_t steps,
                                            const PlayOptions& rules) {
    RecordReplay replay(record.Start, rules);
    if (!ReplaySteps(replay, record, 0, std::min(steps, record.Steps.size()))) {
        return std::nullopt;
    }
    return replay.State();
}

} // namespace pelmo

namespace pelmo {

TurnMarks LastTurnMarks(const GameRecord& record, const PlayOptions& rules) {
    const std::vector<RecordedTurn> turns = SplitTurns(record);
    const RecordedTurn* last = LastFinishedTurn(turns);
    if (last == nullptr) {
        return {};
    }

    TurnMarks marks;
    if (!last->Path.empty()) {
        marks.Move = {last->Path.front(), last->Path.back()};
    }
    RecordReplay replay(record.Start, rules);
    if (!ReplaySteps(replay, record, 0, last->FirstStep)) {
        return marks;
    }
    const TFigurky before = replay.Game().Pieces;
    if (!ReplaySteps(replay, record, last->FirstStep, last->EndStep)) {
        return marks;
    }
    marks.Taken = TakenBetween(before, replay.Game().Pieces);
    return marks;
}

} // namespace pelmo
