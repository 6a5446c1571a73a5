#include "notation.h"

namespace pelmo {

namespace {

// A square number of one or two digits without a leading zero; 0 when there is none.
int ReadSquare(std::string_view text, std::size_t& at) {
    std::size_t end = at;
    while (end < text.size() && end - at < 3 && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end == at || end - at > 2 || text[at] == '0') {
        return 0;
    }
    int value = 0;
    for (std::size_t i = at; i < end; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    at = end;
    return value <= 32 ? value : 0;
}

} // namespace

int SquareNumber(Cell cell) {
    if (!TFigurky::OnBoard(cell.X, cell.Y) || (cell.X + cell.Y) % 2 == 0) {
        return 0;
    }
    return cell.Y * 4 + cell.X / 2 + 1;
}

std::optional<Cell> SquareCell(int square) {
    if (square < 1 || square > 32) {
        return std::nullopt;
    }
    const int y = (square - 1) / 4;
    const int column = (square - 1) % 4;
    // Dark squares are those whose coordinates differ in parity.
    return Cell{column * 2 + (y % 2 == 0 ? 1 : 0), y};
}

std::vector<RecordedTurn> SplitTurns(const GameRecord& record) {
    std::vector<RecordedTurn> turns;
    RecordedTurn turn;
    turn.Color = record.Start.Referee.Turn;
    bool empty = true;
    for (std::size_t i = 0; i < record.Steps.size(); ++i) {
        const RecordStep& step = record.Steps[i];
        if (empty) {
            turn.FirstStep = i;
            empty = false;
        }
        switch (step.Kind) {
        case StepKind::Huff:
            turn.Huff = step.At;
            break;
        case StepKind::From:
            turn.Path.push_back(step.At);
            break;
        case StepKind::To:
            turn.Path.push_back(step.At);
            turn.Captures.push_back(step.Capture);
            break;
        case StepKind::Finish:
            // A game opened in the middle of a chain may end that chain at once: the turn
            // is then the moving piece's square alone.
            if (turns.empty() && turn.Path.empty() && record.Start.Referee.ChainActive) {
                turn.Path.push_back({record.Start.Pieces.SelX, record.Start.Pieces.SelY});
            }
            turn.Finished = true;
            turn.EndStep = i + 1;
            turns.push_back(turn);
            turn = RecordedTurn{};
            turn.Color = OtherColor(turns.back().Color);
            empty = true;
            break;
        }
    }
    if (!empty) {
        turn.EndStep = record.Steps.size();
        turns.push_back(turn);
    }
    return turns;
}

std::string FormatTurn(const RecordedTurn& turn) {
    std::string text;
    if (turn.Huff) {
        text += "h" + std::to_string(SquareNumber(*turn.Huff));
    }
    if (!turn.Path.empty()) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(SquareNumber(turn.Path[0]));
        for (std::size_t i = 1; i < turn.Path.size(); ++i) {
            text += turn.Captures[i - 1] ? 'x' : '-';
            text += std::to_string(SquareNumber(turn.Path[i]));
        }
    }
    return text;
}

int ParseHuff(std::string_view text) {
    if (text.size() < 2 || text[0] != 'h') {
        return 0;
    }
    std::size_t at = 1;
    const int square = ReadSquare(text, at);
    return at == text.size() ? square : 0;
}

std::optional<ParsedTurn> ParseMove(std::string_view text) {
    ParsedTurn move;
    std::size_t at = 0;
    const int start = ReadSquare(text, at);
    if (start == 0) {
        return std::nullopt;
    }
    move.Squares.push_back(start);
    while (at < text.size()) {
        const char separator = text[at++];
        // Only the first step may be a plain move; every later step of a turn is a capture.
        if (separator != 'x' && !(separator == '-' && move.Squares.size() == 1)) {
            return std::nullopt;
        }
        const int square = ReadSquare(text, at);
        if (square == 0) {
            return std::nullopt;
        }
        move.Squares.push_back(square);
        move.Captures.push_back(separator == 'x');
    }
    return move;
}

std::optional<ParsedTurn> ParseTurn(std::string_view text) {
    const std::size_t blank = text.find(' ');
    const std::string_view first = text.substr(0, blank);
    if (!first.empty() && first[0] == 'h') {
        const int huff = ParseHuff(first);
        if (huff == 0) {
            return std::nullopt;
        }
        ParsedTurn turn;
        if (blank != std::string_view::npos) {
            std::optional<ParsedTurn> move = ParseMove(text.substr(blank + 1));
            if (!move) {
                return std::nullopt;
            }
            turn = *move;
        }
        turn.HuffSquare = huff;
        return turn;
    }
    if (blank != std::string_view::npos) {
        return std::nullopt;
    }
    return ParseMove(text);
}

} // namespace pelmo
