#include "position_setup.h"

#include "game_history.h"
#include "notation.h"
#include "translatable.h"

namespace pelmo {

namespace {

bool IsDark(Cell cell) {
    return TFigurky::OnBoard(cell.X, cell.Y) && (cell.X + cell.Y) % 2 == 1;
}

int ColorOf(SetupPiece piece) {
    switch (piece) {
    case SetupPiece::WhiteMan:
    case SetupPiece::WhiteKing:
        return White;
    case SetupPiece::BlackMan:
    case SetupPiece::BlackKing:
        return Black;
    case SetupPiece::Empty:
        break;
    }
    return 0;
}

bool IsKing(SetupPiece piece) {
    return piece == SetupPiece::WhiteKing || piece == SetupPiece::BlackKing;
}

// The row a man of the colour is crowned on: the opponent's back row.
int CrowningRow(int color) {
    return color == White ? 0 : 7;
}

// Every dark cell in the order of its square number, and what stands there.
template <typename Visit> void ForEachSquare(const PositionSetup& setup, Visit visit) {
    for (int square = 1; square <= 32; ++square) {
        const Cell cell = *SquareCell(square);
        visit(cell, setup.At(cell));
    }
}

int CountOf(const PositionSetup& setup, int color) {
    int count = 0;
    ForEachSquare(setup, [&](Cell, SetupPiece piece) { count += ColorOf(piece) == color ? 1 : 0; });
    return count;
}

} // namespace

TFigurky SetupPieces(const PositionSetup& setup) {
    TFigurky pieces; // the pieces not placed stay dead on their starting cells
    for (int color = Black; color <= White; ++color) {
        for (int index = 1; index <= 8; ++index) {
            pieces.Alive[color][index] = false;
        }
    }
    int next[3] = {0, 1, 1};
    ForEachSquare(setup, [&](Cell cell, SetupPiece piece) {
        const int color = ColorOf(piece);
        if (color == 0 || next[color] > 8) {
            return;
        }
        const int index = next[color]++;
        pieces.Pos[color][index] = cell;
        pieces.King[color][index] = IsKing(piece);
        pieces.Alive[color][index] = true;
    });
    return pieces;
}

PositionSetup PositionSetup::Cleared() {
    return {};
}

PositionSetup PositionSetup::StartPosition() {
    return Of(GameSnapshot{});
}

PositionSetup PositionSetup::Of(const GameSnapshot& state) {
    PositionSetup setup;
    setup.ToMove = state.Referee.Turn == Black ? Black : White;
    ForEachPiece([&](int color, int index) {
        if (!state.Pieces.Alive[color][index]) {
            return;
        }
        const bool king = state.Pieces.King[color][index];
        setup.Put(state.Pieces.Pos[color][index],
                  color == White ? (king ? SetupPiece::WhiteKing : SetupPiece::WhiteMan)
                                 : (king ? SetupPiece::BlackKing : SetupPiece::BlackMan));
    });
    return setup;
}

SetupPiece PositionSetup::At(Cell cell) const {
    return TFigurky::OnBoard(cell.X, cell.Y) ? Cells[cell.Y][cell.X] : SetupPiece::Empty;
}

void PositionSetup::Put(Cell cell, SetupPiece piece) {
    if (IsDark(cell)) {
        Cells[cell.Y][cell.X] = piece;
    }
}

void PositionSetup::Cycle(Cell cell) {
    if (!IsDark(cell)) {
        return;
    }
    constexpr SetupPiece kOrder[] = {SetupPiece::Empty, SetupPiece::WhiteMan, SetupPiece::WhiteKing,
                                     SetupPiece::BlackMan, SetupPiece::BlackKing};
    constexpr int kCount = sizeof kOrder / sizeof kOrder[0];
    int at = 0;
    while (kOrder[at] != At(cell)) {
        ++at;
    }
    SetupPiece next = kOrder[(at + 1) % kCount];
    const bool man = next == SetupPiece::WhiteMan || next == SetupPiece::BlackMan;
    if (man && cell.Y == CrowningRow(ColorOf(next))) {
        next = kOrder[(at + 2) % kCount]; // the same colour's king
    }
    Put(cell, next);
}

const char* SetupRefusal(const PositionSetup& setup) {
    if (CountOf(setup, White) > 8) {
        return PELMO_TRANSLATE_NOOP("PositionEditor", "Biely má viac ako osem figúrok.");
    }
    if (CountOf(setup, Black) > 8) {
        return PELMO_TRANSLATE_NOOP("PositionEditor", "Čierny má viac ako osem figúrok.");
    }
    bool crownedMan = false;
    ForEachSquare(setup, [&](Cell cell, SetupPiece piece) {
        const int color = ColorOf(piece);
        crownedMan |= color != 0 && !IsKing(piece) && cell.Y == CrowningRow(color);
    });
    if (crownedMan) {
        return PELMO_TRANSLATE_NOOP("PositionEditor",
                                    "Pešiak na súperovom zadnom rade by už bol dámou. "
                                    "Kliknutím naň ho zmeníte na dámu.");
    }
    if (CountOf(setup, White) == 0) {
        return PELMO_TRANSLATE_NOOP("PositionEditor", "Biely nemá na šachovnici žiadnu figúrku.");
    }
    if (CountOf(setup, Black) == 0) {
        return PELMO_TRANSLATE_NOOP("PositionEditor", "Čierny nemá na šachovnici žiadnu figúrku.");
    }
    if (!SetupPieces(setup).SideHasMove(setup.ToMove)) {
        return setup.ToMove == White
                   ? PELMO_TRANSLATE_NOOP("PositionEditor",
                                          "Biely je na ťahu, ale nemá žiadny možný ťah: hra by "
                                          "sa už skončila.")
                   : PELMO_TRANSLATE_NOOP("PositionEditor",
                                          "Čierny je na ťahu, ale nemá žiadny možný ťah: hra "
                                          "by sa už skončila.");
    }
    return nullptr;
}

GameSnapshot SetupStart(const PositionSetup& setup) {
    return TurnStart(SetupPieces(setup), setup.ToMove);
}

} // namespace pelmo
