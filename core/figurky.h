#pragma once

// The piece set: the whole position of a game and the rules of movement.

#include "types.h"

#include <array>

namespace pelmo {

class TRozhodca;

// Arrays indexed [colour 1..2][index 1..8]; slot 0 of each dimension is unused.
template <typename T> using PerPiece = std::array<std::array<T, 9>, 3>;

// Calls visit(color, index) for all sixteen pieces, alive or not: Black first, each colour
// in index order (the order of the saved game and of every scan where the last match wins).
template <typename Visit> void ForEachPiece(Visit visit) {
    for (int color = Black; color <= White; ++color) {
        for (int index = 1; index <= 8; ++index) {
            visit(color, index);
        }
    }
}

class TFigurky {
  public:
    PerPiece<Cell> Pos{};
    PerPiece<bool> King{};
    PerPiece<bool> Alive{};
    bool Selected = false;
    int SelX = 0;
    int SelY = 0;
    // The glide (see TGame::StartAnimation): the gliding piece, 0 when none, and the last
    // glided piece, kept after the glide for the promotion that waits for its end.
    int AnimColor = 0;
    int AnimIndex = 0;
    int LastColor = 0;
    int LastIndex = 0;
    int FromX = 0;
    int FromY = 0;
    int ToX = 0;
    int ToY = 0;
    int OffsetX = 0; // sixteenths of a cell from (FromX, FromY)
    int OffsetY = 0;
    // 0: huff mode off; otherwise the colour whose piece the player may now take away.
    int HuffMode = 0;

    // Create: the starting position, eight men a side on two rows.
    TFigurky();

    void Select(int X, int Y);
    void Deselect();
    void SetPosition(int Color, int Index, int X, int Y);
    void RemovePiece(int Color, int Index);
    // No piece glides any more: every piece is drawn on its own cell. The last glided piece
    // is kept, for the promotion that waits for the glide's end.
    void EndGlide();
    // Makes every man standing on its far row a king: a promotion that waited for the end of
    // a glide. A board click does this before anything is judged, so whatever judges a
    // position as a click will see it (the rules' checks, the engine) starts from here.
    void CrownWaitingMen();

    bool IsOccupied(int X, int Y) const;
    int ColorAt(int X, int Y) const;
    int IndexAt(int Color, int X, int Y) const;
    static bool OnBoard(int X, int Y);
    bool OnPromotionRow(int Color, int Index) const;
    int CountPieces(int Color, bool Kings) const;

    // Move legality. Colour 1..2 and index 1..8 are the caller's to respect.
    bool CanMoveTo(int Color, int Index, int X, int Y) const;
    bool HasMove(int Color, int Index) const;
    bool SideHasMove(int Color) const;
    int CountBetween(int X1, int Y1, int X2, int Y2) const;
    int ColorBetween(int X1, int Y1, int X2, int Y2) const;
    int IndexBetween(int X1, int Y1, int X2, int Y2) const;
    // Takes off the piece the move jumps and keeps Referee.CaptureCount. Call it while
    // Pos still holds the starting cell.
    void CaptureAlong(int Color, int Index, int X, int Y, TRozhodca& Referee);

    // The number of pieces the piece could take in one capture chain from its cell:
    // 0 when it cannot capture or is not alive. See capture_search.cpp.
    int LongestCapture(int Color, int Index) const;

    // The position is sound: alive pieces on dark cells of the board, no two alive
    // pieces on one cell, a selection and huff mode in range.
    bool IsSound() const;

    friend bool operator==(const TFigurky&, const TFigurky&) = default;
};

} // namespace pelmo
