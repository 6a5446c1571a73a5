#include "figurky.h"

#include <cstdlib>

#include "rozhodca.h"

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

void TFigurky::Deselect() { Selected = false; }

void TFigurky::SetPosition(int Color, int Index, int X, int Y) { Pos[Color][Index] = {X, Y}; }

void TFigurky::RemovePiece(int Color, int Index) { Alive[Color][Index] = false; }

void TFigurky::EndGlide() {
    AnimColor = 0;
    AnimIndex = 0;
}

bool TFigurky::IsOccupied(int X, int Y) const { return ColorAt(X, Y) != 0; }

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

bool TFigurky::OnBoard(int X, int Y) { return X >= 0 && X <= 7 && Y >= 0 && Y <= 7; }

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
    const bool isKing = King[Color][Index];
    const auto verdict = [&]() -> bool {
        if (!IsDarkCell(X, Y)) {
            return false;
        }
        if (IsOccupied(X, Y)) {
            return false;
        }
        const int dx = std::abs(from.X - X);
        const int dy = std::abs(from.Y - Y);
        if (dx != dy) {
            return false;
        }
        if (!isKing) {
            if (dx == 1) {
                return true;
            }
            if (dx == 2) {
                const int mx = (from.X + X) / 2;
                const int my = (from.Y + Y) / 2;
                if (ColorAt(mx, my) == Color) {
                    return false;
                }
                return IsOccupied(mx, my);
            }
            return false;
        }
        const int between = CountBetween(from.X, from.Y, X, Y);
        if (between <= 1) {
            return ColorBetween(from.X, from.Y, X, Y) != Color;
        }
        return false;
    };
    bool result = verdict();
    // Men never go backward, whatever the steps above decided.
    if (!isKing) {
        if (Color == Black ? from.Y - Y > 0 : from.Y - Y < 0) {
            result = false;
        }
    }
    return result;
}

bool TFigurky::HasMove(int Color, int Index) const {
    if (!Alive[Color][Index]) {
        return false;
    }
    static constexpr Cell kingProbes[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    static constexpr Cell blackManProbes[] = {{1, 1}, {-1, 1}};
    static constexpr Cell whiteManProbes[] = {{1, -1}, {-1, -1}};
    const Cell at = Pos[Color][Index];
    const auto probe = [&](Cell d) {
        const int ax = at.X + d.X, ay = at.Y + d.Y;
        if (IsOccupied(ax, ay)) {
            const int bx = at.X + 2 * d.X, by = at.Y + 2 * d.Y;
            return ColorAt(ax, ay) != Color && !IsOccupied(bx, by) && OnBoard(bx, by);
        }
        return OnBoard(ax, ay);
    };
    bool any = false;
    if (King[Color][Index]) {
        for (Cell d : kingProbes) any = probe(d) || any;
    } else if (Color == Black) {
        for (Cell d : blackManProbes) any = probe(d) || any;
    } else {
        for (Cell d : whiteManProbes) any = probe(d) || any;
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
template <typename Visit>
void WalkBetween(int X1, int Y1, int X2, int Y2, Visit visit) {
    const int dX = X1 > X2 ? 1 : -1;
    const int dY = Y1 > Y2 ? 1 : -1;
    const int n = std::abs(X2 - X1);
    for (int i = 1; i < n; ++i) {
        visit(X2 + i * dX, Y2 + i * dY);
    }
}

}  // namespace

int TFigurky::CountBetween(int X1, int Y1, int X2, int Y2) const {
    int count = 0;
    WalkBetween(X1, Y1, X2, Y2, [&](int x, int y) {
        if (IsOccupied(x, y)) ++count;
    });
    return count;
}

int TFigurky::ColorBetween(int X1, int Y1, int X2, int Y2) const {
    // The last occupied cell of the walk wins: the one nearest (X1, Y1).
    int color = 0;
    WalkBetween(X1, Y1, X2, Y2, [&](int x, int y) {
        if (IsOccupied(x, y)) color = ColorAt(x, y);
    });
    return color;
}

int TFigurky::IndexBetween(int X1, int Y1, int X2, int Y2) const {
    int index = 0;
    WalkBetween(X1, Y1, X2, Y2, [&](int x, int y) {
        if (IsOccupied(x, y)) index = IndexAt(ColorAt(x, y), x, y);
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

}  // namespace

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

}  // namespace pelmo
