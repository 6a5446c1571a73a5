#include "turn_action.h"

#include "game.h"

namespace pelmo {

namespace {

constexpr std::string_view kWords[] = {"huff", "from", "to", "finish"};

// The position a board click judges: the click first crowns every man standing on its far
// row (a promotion that waited for the end of a glide).
TFigurky AsClickSeesIt(const TFigurky& pieces) {
    TFigurky seen = pieces;
    seen.CrownWaitingMen();
    return seen;
}

bool CanHuff(const TGame& game, Cell at) {
    const int victim = OtherColor(game.Referee.Turn);
    const bool modeOn = game.Pieces.HuffMode == victim;
    if (!modeOn && (game.Pieces.HuffMode != 0 || !game.Ui.ButtonEnabled(Button::Huff))) {
        return false;
    }
    const int index = game.Pieces.IndexAt(victim, at.X, at.Y);
    return index != 0 && game.Referee.MaxCaptures[victim][index] > 0;
}

bool CanSelect(const TGame& game, Cell at) {
    if (game.Pieces.HuffMode != 0 || game.Referee.ChainActive) {
        return false;
    }
    return game.Pieces.ColorAt(at.X, at.Y) == game.Referee.Turn;
}

bool CanMove(const TGame& game, Cell at) {
    if (game.Pieces.HuffMode != 0 || !game.Pieces.Selected || !TFigurky::OnBoard(at.X, at.Y)) {
        return false;
    }
    const TFigurky pieces = AsClickSeesIt(game.Pieces);
    if (pieces.IsOccupied(at.X, at.Y)) {
        return false;
    }
    const int color = pieces.ColorAt(pieces.SelX, pieces.SelY);
    const int index = pieces.IndexAt(color, pieces.SelX, pieces.SelY);
    // The click would move whatever stands on the selected cell; a turn moves only its own.
    if (index == 0 || color != game.Referee.Turn || !pieces.CanMoveTo(color, index, at.X, at.Y)) {
        return false;
    }
    const Cell from = pieces.Pos[color][index];
    return !game.Referee.ChainActive || pieces.CountBetween(from.X, from.Y, at.X, at.Y) == 1;
}

} // namespace

std::string FormatAction(const Action& action) {
    std::string text(kWords[static_cast<int>(action.Kind)]);
    if (action.Kind != ActionKind::Finish) {
        text += ' ';
        text += std::to_string(action.At.X);
        text += ' ';
        text += std::to_string(action.At.Y);
    }
    return text;
}

std::optional<Action> ParseAction(std::string_view line) {
    if (line == "finish") {
        return Action{ActionKind::Finish, {}};
    }
    for (int k = 0; k < 3; ++k) {
        const std::string_view word = kWords[k];
        // word, ' ', digit, ' ', digit
        if (line.size() != word.size() + 4 || line.substr(0, word.size()) != word) {
            continue;
        }
        const std::string_view rest = line.substr(word.size());
        const auto digit = [](char c) { return c >= '0' && c <= '7'; };
        if (rest[0] != ' ' || !digit(rest[1]) || rest[2] != ' ' || !digit(rest[3])) {
            return std::nullopt;
        }
        return Action{static_cast<ActionKind>(k), {rest[1] - '0', rest[3] - '0'}};
    }
    return std::nullopt;
}

bool CanPlayAction(const TGame& game, const Action& action) {
    if (game.Referee.GameOver) {
        return false;
    }
    switch (action.Kind) {
    case ActionKind::Huff:
        return !game.Referee.ChainActive && CanHuff(game, action.At);
    case ActionKind::From:
        return CanSelect(game, action.At);
    case ActionKind::To:
        return CanMove(game, action.At);
    case ActionKind::Finish:
        return game.Ui.ButtonEnabled(Button::FinishMove);
    }
    return false;
}

bool PlayAction(TGame& game, const Action& action) {
    if (!CanPlayAction(game, action)) {
        return false;
    }
    switch (action.Kind) {
    case ActionKind::Huff:
        if (game.Pieces.HuffMode == 0) {
            game.SpeedButton3Click();
        }
        game.BoardClick(action.At.X, action.At.Y);
        break;
    case ActionKind::From:
    case ActionKind::To:
        game.BoardClick(action.At.X, action.At.Y);
        break;
    case ActionKind::Finish:
        game.SpeedButton2Click();
        break;
    }
    return true;
}

} // namespace pelmo
