#include "fen.h"

#include "core/notation.h"
#include "core/translatable.h"
#include "text_file.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelmo {

namespace {

const char* const StartMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Počiatočná pozícia záznamu sa nedá prečítať.");

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A square number (1..32; 0 for a light cell) and whether a king stands there.
using SquareAndKing = std::pair<int, bool>;

// The squares of a side's pieces on the board, in the order of the pieces' numbers.
std::vector<SquareAndKing> AliveSquares(const TFigurky& pieces, int color) {
    std::vector<SquareAndKing> squares;
    for (int i = 1; i <= 8; ++i) {
        if (pieces.Alive[color][i]) {
            squares.emplace_back(SquareNumber(pieces.Pos[color][i]), pieces.King[color][i]);
        }
    }
    return squares;
}

// Alive pieces by square (colour, king) and the side to move: what a FEN says.
std::string PositionKey(const GameSnapshot& state) {
    std::string key(33, '.');
    key[0] = state.Referee.Turn == White ? 'W' : 'B';
    for (int c = Black; c <= White; ++c) {
        const char man = c == White ? 'w' : 'b';
        const char king = c == White ? 'W' : 'B';
        for (const auto& [square, crowned] : AliveSquares(state.Pieces, c)) {
            if (square != 0) {
                key[static_cast<std::size_t>(square)] = crowned ? king : man;
            }
        }
    }
    return key;
}

// "21,K30" for the sorted squares of one side.
std::string FenSquareList(const std::vector<SquareAndKing>& squares) {
    std::string list;
    for (const auto& [square, king] : squares) {
        if (!list.empty()) {
            list += ',';
        }
        if (king) {
            list += 'K';
        }
        list += std::to_string(square);
    }
    return list;
}

// The fields of a FEN between its colons, with the blanks and a closing '.' left out.
std::vector<std::string> FenFields(std::string_view fen) {
    std::string text;
    for (const char c : fen) {
        if (!IsBlank(c)) {
            text += c;
        }
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) {
            return fields;
        }
        start = colon + 1;
    }
}

// The colour a side's field names by its first letter.
int FenSideColor(std::string_view field) {
    if (field.empty() || (field[0] != 'W' && field[0] != 'B')) {
        throw PdnError(StartMessage);
    }
    return field[0] == 'W' ? White : Black;
}

// One item of a side's list: "21", "K30", or a range "1-4" (of kings with a K before it).
void AddFenItem(std::string_view item, std::vector<SquareAndKing>& squares) {
    const bool king = !item.empty() && item[0] == 'K';
    if (king) {
        item.remove_prefix(1);
    }
    const std::size_t dash = item.find('-');
    const auto first = ParseInteger(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : ParseInteger(item.substr(dash + 1));
    if (!first || !last || *first < 1 || *last > 32 || *first > *last) {
        throw PdnError(StartMessage);
    }
    for (int square = *first; square <= *last; ++square) {
        squares.emplace_back(square, king);
    }
}

// A side's list after its colour letter: its squares in order, eight at the most.
std::vector<SquareAndKing> FenSideSquares(std::string_view list) {
    std::vector<SquareAndKing> squares;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        AddFenItem(list.substr(at, end - at), squares);
        at = end + 1;
    }
    std::sort(squares.begin(), squares.end());
    if (squares.size() > 8) {
        throw PdnError(StartMessage);
    }
    return squares;
}

void RemoveAllPieces(TFigurky& pieces) {
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            pieces.Alive[c][i] = false;
        }
    }
}

// Numbers a side's pieces 1, 2, ... in the order of their squares.
void PlaceSide(TFigurky& pieces, int color, const std::vector<SquareAndKing>& squares) {
    for (std::size_t n = 0; n < squares.size(); ++n) {
        const int index = static_cast<int>(n) + 1;
        pieces.Pos[color][index] = *SquareCell(squares[n].first);
        pieces.King[color][index] = squares[n].second;
        pieces.Alive[color][index] = true;
    }
}

} // namespace

std::string FormatFen(const GameSnapshot& state) {
    std::string fen = state.Referee.Turn == White ? "W" : "B";
    for (const int c : {White, Black}) {
        std::vector<SquareAndKing> squares = AliveSquares(state.Pieces, c);
        std::sort(squares.begin(), squares.end());
        fen += c == White ? ":W" : ":B";
        fen += FenSquareList(squares);
    }
    return fen;
}

GameSnapshot ParseFen(std::string_view fen) {
    const std::vector<std::string> fields = FenFields(fen);
    if (fields.size() != 3 || (fields[0] != "W" && fields[0] != "B")) {
        throw PdnError(StartMessage);
    }

    GameSnapshot state;
    TFigurky& pieces = state.Pieces;
    state.Referee.Turn = fields[0] == "W" ? White : Black;
    RemoveAllPieces(pieces);
    bool seen[3] = {false, false, false};
    for (std::size_t k = 1; k < fields.size(); ++k) {
        const int color = FenSideColor(fields[k]);
        if (seen[color]) {
            throw PdnError(StartMessage);
        }
        seen[color] = true;
        PlaceSide(pieces, color, FenSideSquares(std::string_view(fields[k]).substr(1)));
    }
    if (!pieces.IsSound()) {
        throw PdnError(StartMessage);
    }
    return TurnStart(pieces, state.Referee.Turn);
}

bool SameFenPosition(const GameSnapshot& a, const GameSnapshot& b) {
    return PositionKey(a) == PositionKey(b);
}

} // namespace pelmo
