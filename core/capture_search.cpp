// LongestCapture: how many pieces one piece could take in one capture chain.
//
// The rules define the value by an exhaustive depth-first walk over every chain of at most
// eight jumps on the unchanged position. Written that way, a king among a handful of
// opponents makes tens of thousands of recursive calls, and the referee asks for up to eight
// pieces at every change of turn. This search returns the same number for every position
// without walking each chain separately; see KingLongestCapture for why that is exact.

#include "figurky.h"
#include "king_chain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pelmo {

namespace {

// The jump limit of a chain, for men and kings alike.
constexpr int kMaxJumps = kKingChainJumps;
// How far along a diagonal the rules look for the piece to take, and for landing cells
// behind it. On the board a diagonal never runs longer than these; they only matter for a
// piece standing off the board, which no game produces but the rules still answer for.
constexpr int kMaxTakeDistance = 6;
constexpr int kMaxLandings = 6;

constexpr int CellOf(int X, int Y) {
    return Y * 8 + X;
}

// TFigurky::OnBoard, here where the compiler can inline it into the inner loops.
constexpr bool OnBoard(int X, int Y) {
    return X >= 0 && X <= 7 && Y >= 0 && Y <= 7;
}

// The position as the search sees it, built once per call so that no question scans the
// sixteen pieces. For each cell it keeps the colour and index that ColorAt and IndexAt
// report: the same scan order with the last match winning, so even a position with two
// pieces on one cell gives the answer the rules give. Cells off the board are empty.
struct Grid {
    std::array<std::uint8_t, 64> color{};
    std::array<std::uint8_t, 64> index{};

    explicit Grid(const TFigurky& pieces) {
        ForEachPiece([&](int c, int i) {
            const Cell at = pieces.Pos[c][i];
            if (pieces.Alive[c][i] && OnBoard(at.X, at.Y)) {
                color[CellOf(at.X, at.Y)] = static_cast<std::uint8_t>(c);
                index[CellOf(at.X, at.Y)] = static_cast<std::uint8_t>(i);
            }
        });
    }

    int ColorAt(int X, int Y) const { return OnBoard(X, Y) ? color[CellOf(X, Y)] : 0; }
    bool IsEmptyCell(int X, int Y) const { return OnBoard(X, Y) && ColorAt(X, Y) == 0; }

    // The capture test in one direction: the piece to take is the first piece met within
    // `reach` cells (any later one would have a piece between), it is of the other colour,
    // and the cell right behind it is empty and on the board. Returns the distance of the
    // piece taken, 0 when there is no capture.
    int CaptureDistance(int Color, int X, int Y, int dx, int dy, int reach) const {
        for (int distance = 1; distance <= reach; ++distance) {
            const int ax = X + distance * dx;
            const int ay = Y + distance * dy;
            const int taken = ColorAt(ax, ay);
            if (taken == 0) {
                continue;
            }
            if (taken == Color) {
                return 0;
            }
            return IsEmptyCell(ax + dx, ay + dy) ? distance : 0;
        }
        return 0;
    }
};

constexpr int kDirections[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// A man only jumps forward over the adjacent piece.
int ManCaptureDepth(const Grid& grid, int Color, int X, int Y, int Depth) {
    if (Depth == 0) {
        return 0;
    }
    const int dy = Color == Black ? 1 : -1;
    int best = 0;
    for (int dx : {-1, 1}) {
        if (grid.CaptureDistance(Color, X, Y, dx, dy, 1) != 0) {
            best =
                std::max(best, 1 + ManCaptureDepth(grid, Color, X + 2 * dx, Y + 2 * dy, Depth - 1));
        }
    }
    return best;
}

// Every jump from one cell. Only the cell decides them, never the marks or the chain so
// far, because the position does not change during the search.
void JumpsFrom(const Grid& grid, int Color, int X, int Y, KingJumps& jumps) {
    jumps.Count = 0;
    for (const auto& d : kDirections) {
        const int distance = grid.CaptureDistance(Color, X, Y, d[0], d[1], kMaxTakeDistance);
        if (distance == 0) {
            continue;
        }
        const int ax = X + distance * d[0];
        const int ay = Y + distance * d[1];
        const auto mark = static_cast<std::uint8_t>(1u << (grid.index[CellOf(ax, ay)] - 1));
        // Landing cells run on from right behind the piece and end at the first cell that is
        // occupied or off the board: a king never passes a second piece, and the king's own
        // starting cell is one of those pieces, since it stays occupied throughout.
        for (int j = 1; j <= kMaxLandings; ++j) {
            const int lx = ax + j * d[0];
            const int ly = ay + j * d[1];
            if (!grid.IsEmptyCell(lx, ly)) {
                break;
            }
            jumps.List[jumps.Count++] = {mark, static_cast<std::uint8_t>(CellOf(lx, ly))};
        }
    }
}

// The king's best chain (see king_chain.h for why the breadth-first walk is exact).
int KingLongestCapture(const Grid& grid, int Color, int X, int Y) {
    KingJumps first;
    JumpsFrom(grid, Color, X, Y, first);
    // No chain can mark more pieces than the other colour has on the board.
    const auto opponents = std::count(grid.color.begin(), grid.color.end(), OtherColor(Color));
    return KingLongestChain(first, static_cast<int>(opponents), [&](int cell, KingJumps& jumps) {
        JumpsFrom(grid, Color, cell % 8, cell / 8, jumps);
    });
}

} // namespace

int TFigurky::LongestCapture(int Color, int Index) const {
    if (!Alive[Color][Index]) {
        return 0;
    }
    const Grid grid(*this);
    const Cell at = Pos[Color][Index];
    return King[Color][Index] ? KingLongestCapture(grid, Color, at.X, at.Y)
                              : ManCaptureDepth(grid, Color, at.X, at.Y, kMaxJumps);
}

} // namespace pelmo
