#include "figurky.h"

#include "rozhodca.h"

#include <cstdlib>

namespace pelmo {

TFigurky::TFigurky() {
    // Columns left to right, the colour's two rows top to bottom, dark cells only.
    for (int color = Black; color <= White; ++color) {
        const int firstRow = color == Black ? 0 : 6;
        int index = 1;
        for (int x = 0; x < 8; ++x) {
            for (int y = firstRow; y <= firstRow + 1; ++y) {
                if (IsDarkCell(x, y)) {
                    Pos[color][index] = {x, y};
                    Alive[color][index] = true;
                    ++index;
                }
            }
        }
    }
}

void TFigurky::Select(int X, int Y) {
    Selected = true;
    SelX = X;
    SelY = Y;
}

void TFigurky::Deselect() {
    Selected = false;
}

void TFigurky::SetPosition(int Color, int Index, int X, int Y) {
    Pos[Color][Index] = {X, Y};
}

void TFigurky::RemovePiece(int Color, int Index) {
    Alive[Color][Index] = false;
}

void TFigurky::EndGlide() {
    AnimColor = 0;
    AnimIndex = 0;
}

bool TFigurky::IsOccupied(int X, int Y) const {
    return ColorAt(X, Y) != 0;
}

int TFigurky::ColorAt(int X, int Y) const {
    // Every piece is scanned and the last match wins, so that ColorAt and IndexAt agree
    // even on a position where two pieces share a cell.
    int color = 0;
    ForEachPiece([&](int c, int i) {
        if (Alive[c][i] && Pos[c][i] == Cell{X, Y}) {
            color = c;
        }
    });
    return color;
}

int TFigurky::IndexAt(int Color, int X, int Y) const {
    if (Color != Black && Color != White) {
        return 0;
    }
    int index = 0;
    for (int i = 1; i <= 8; ++i) {
        if (Alive[Color][i] && Pos[Color][i] == Cell{X, Y}) {
            index = i;
        }
    }
    return index;
}

bool TFigurky::OnBoard(int X, int Y) {
    return X >= 0 && X <= 7 && Y >= 0 && Y <= 7;
}

void TFigurky::CrownWaitingMen() {
    ForEachPiece([&](int color, int index) {
        if (OnPromotionRow(color, index)) {
            King[color][index] = true;
        }
    });
}

bool TFigurky::OnPromotionRow(int Color, int Index) const {
    return Pos[Color][Index].Y == (Color == Black ? 7 : 0);
}

int TFigurky::CountPieces(int Color, bool Kings) const {
    int count = 0;
    for (int i = 1; i <= 8; ++i) {
        if (Alive[Color][i] && King[Color][i] == Kings) {
            ++count;
        }
    }
    return count;
}

bool TFigurky::CanMoveTo(int Color, int Index, int X, int Y) const {
    const Cell from = Pos[Color][Index];
    if (!IsDarkCell(X, Y) || IsOccupied(X, Y)) {
        return false;
    }
    const int distance = std::abs(from.X - X);
    if (distance != std::abs(from.Y - Y)) {
        return false; // not on one of the piece's diagonals
    }
    if (King[Color][Index]) {
        // Any distance, over at most one piece, and that one of the other side.
        return CountBetween(from.X, from.Y, X, Y) <= 1 &&
               ColorBetween(from.X, from.Y, X, Y) != Color;
    }
    const bool backward = Color == Black ? Y < from.Y : Y > from.Y;
    if (backward) {
        return false; // men never go backward, not even to capture
    }
    if (distance == 1) {
        return true;
    }
    // A man's capture: two cells, over a piece of the other side.
    const int jumped = distance == 2 ? ColorAt((from.X + X) / 2, (from.Y + Y) / 2) : 0;
    return jumped != 0 && jumped != Color;
}

bool TFigurky::HasMove(int Color, int Index) const {
    if (!Alive[Color][Index]) {
        return false;
    }
    static constexpr Cell kDirections[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const Cell at = Pos[Color][Index];
    // A free cell next to the piece, or a piece of the other side there with a free cell
    // behind it.
    const auto probe = [&](Cell d) {
        const int ax = at.X + d.X, ay = at.Y + d.Y;
        if (IsOccupied(ax, ay)) {
            const int bx = at.X + 2 * d.X, by = at.Y + 2 * d.Y;
            return ColorAt(ax, ay) != Color && !IsOccupied(bx, by) && OnBoard(bx, by);
        }
        return OnBoard(ax, ay);
    };
    bool any = false;
    for (Cell d : kDirections) {
        const bool forward = Color == Black ? d.Y > 0 : d.Y < 0;
        if (King[Color][Index] || forward) {
            any = probe(d) || any;
        }
    }
    return any;
}

bool TFigurky::SideHasMove(int Color) const {
    bool any = false;
    for (int i = 1; i <= 8; ++i) {
        any = HasMove(Color, i) || any;
    }
    return any;
}

namespace {

// The cells strictly between two cells of one diagonal, walked from next to the second
// cell towards the first; the length is set by the column distance alone.
template <typename Visit> void WalkBetween(int X1, int Y1, int X2, int Y2, Visit visit) {
    const int dX = X1 > X2 ? 1 : -1;
    const int dY = Y1 > Y2 ? 1 : -1;
    const int n = std::abs(X2 - X1);
    for (int i = 1; i < n; ++i) {
        visit(X2 + i * dX, Y2 + i * dY);
    }
}

} // namespace

int TFigurky::CountBetween(int X1, int Y1, int X2, int Y2) const {
    int count = 0;
    WalkBetween(X1, Y1, X2, Y2, [&](int x, int y) {
        if (IsOccupied(x, y)) {
            ++count;
        }
    });
    return count;
}

int TFigurky::ColorBetween(int X1, int Y1, int X2, int Y2) const {
    // The last occupied cell of the walk wins: the one nearest (X1, Y1).
    int color = 0;
    WalkBetween(X1, Y1, X2, Y2, [&](int x, int y) {
        if (IsOccupied(x, y)) {
            color = ColorAt(x, y);
        }
    });
    return color;
}

int TFigurky::IndexBetween(int X1, int Y1, int X2, int Y2) const {
    int index = 0;
    WalkBetween(X1, Y1, X2, Y2, [&](int x, int y) {
        if (IsOccupied(x, y)) {
            index = IndexAt(ColorAt(x, y), x, y);
        }
    });
    return index;
}

void TFigurky::CaptureAlong(int Color, int Index, int X, int Y, TRozhodca& Referee) {
    const Cell from = Pos[Color][Index];
    const int color = ColorBetween(from.X, from.Y, X, Y);
    const int index = IndexBetween(from.X, from.Y, X, Y);
    if (CountBetween(from.X, from.Y, X, Y) == 1) {
        RemovePiece(color, index);
        Referee.CaptureCount += 1;
    } else {
        Referee.CaptureCount = 0;
    }
}

namespace {

bool SharesCell(const TFigurky& pieces, int color, int index) {
    bool shared = false;
    ForEachPiece([&](int c, int i) {
        if ((c != color || i != index) && pieces.Alive[c][i] &&
            pieces.Pos[c][i] == pieces.Pos[color][index]) {
            shared = true;
        }
    });
    return shared;
}

} // namespace

bool TFigurky::IsSound() const {
    bool piecesSound = true;
    ForEachPiece([&](int c, int i) {
        const Cell at = Pos[c][i];
        if (Alive[c][i] &&
            (!OnBoard(at.X, at.Y) || !IsDarkCell(at.X, at.Y) || SharesCell(*this, c, i))) {
            piecesSound = false;
        }
    });
    const bool selectionSound = !Selected || OnBoard(SelX, SelY);
    return piecesSound && selectionSound && HuffMode >= 0 && HuffMode <= 2;
}

} // namespace pelmo
