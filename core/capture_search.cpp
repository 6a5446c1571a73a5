// LongestCapture: how many pieces one piece could take in one capture chain.
//
// The rules define the value by an exhaustive depth-first walk over every chain of at most
// eight jumps on the unchanged position. Written that way, a king among a handful of
// opponents makes tens of thousands of recursive calls, and the referee asks for up to eight
// pieces at every change of turn. This search returns the same number for every position
// without walking each chain separately; see KingLongestCapture for why that is exact.

#include "figurky.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pelmo {

namespace {

// The jump limit of a chain, for men and kings alike.
constexpr int kMaxJumps = 8;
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

// One jump of a king: the mark of the piece taken (bit index - 1) and a cell it may land on.
struct Jump {
    std::uint8_t mark;
    std::uint8_t landing;
};

// Every jump from one cell. Only the cell decides them, never the marks or the chain so
// far, because the position does not change during the search. Four directions, at most
// one piece to take in each (the first one met), at most six landing cells behind it.
struct Jumps {
    int count = -1; // -1: not worked out yet
    std::array<Jump, std::size_t{4} * kMaxLandings> list;
};

Jumps JumpsFrom(const Grid& grid, int Color, int X, int Y) {
    Jumps jumps;
    jumps.count = 0;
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
            jumps.list[jumps.count++] = {mark, static_cast<std::uint8_t>(CellOf(lx, ly))};
        }
    }
    return jumps;
}

// The king's best chain, as a breadth-first search over states (cell, marks): where the king
// stands after some jumps and which pieces it has taken on the way.
//
// Why this equals the exhaustive walk:
// - A chain's value is the number of distinct pieces marked when it ends, and marks are only
//   ever added. So continuing a chain never lowers its value, and the best chain that must
//   go on while it can is worth exactly as much as the best of all chains of 1 to 8 jumps,
//   stopped anywhere. The answer is the most marks in any state reachable within 8 jumps.
// - The position never changes, so what may follow a state depends only on its cell, its
//   marks and the jumps left, never on the path that led to it. Reaching a state again with
//   no more jumps left than before cannot lead anywhere new; breadth-first order reaches
//   every state first with the most jumps left, so each state is expanded once.
// - The starting cell is never a landing (the king itself occupies it), so the start is not
//   one of the states; it is expanded on its own, which also lets it lie off the board.
// A king keeps to the 32 cells of its own shade, and there are 256 sets of marks: the queue
// never holds more than 32 * 256 states, and all tables together take about 22 KB of stack.
int KingLongestCapture(const Grid& grid, int Color, int X, int Y) {
    const Jumps first = JumpsFrom(grid, Color, X, Y);
    if (first.count == 0) {
        return 0;
    }

    // No chain can mark more pieces than the other colour has on the board.
    const auto opponents = std::count(grid.color.begin(), grid.color.end(), OtherColor(Color));
    const int bound = std::min(static_cast<int>(opponents), kMaxJumps);

    std::array<Jumps, 64> jumpsFrom;                        // filled for a cell when first expanded
    std::array<std::array<std::uint64_t, 4>, 64> seen{};    // [cell] 256 bits, one per marks
    std::array<std::uint16_t, std::size_t{32} * 256> queue; // cell * 256 + marks
    int tail = 0;
    int best = 0;

    const auto visit = [&](int cell, unsigned marks) {
        std::uint64_t& word = seen[cell][marks / 64];
        const std::uint64_t bit = std::uint64_t{1} << (marks % 64);
        if ((word & bit) != 0) {
            return;
        }
        word |= bit;
        queue[tail++] = static_cast<std::uint16_t>(cell * 256 + marks);
        best = std::max(best, std::popcount(marks));
    };

    for (int n = 0; n < first.count; ++n) {
        visit(first.list[n].landing, first.list[n].mark);
    }
    int head = 0;
    // States in queue[head, tail) have made `jumps` jumps; those that made all eight stay put.
    for (int jumps = 1; jumps < kMaxJumps && head < tail && best < bound; ++jumps) {
        const int layerEnd = tail;
        for (; head < layerEnd && best < bound; ++head) {
            const int cell = queue[head] / 256;
            const unsigned marks = queue[head] % 256;
            Jumps& from = jumpsFrom[cell];
            if (from.count < 0) {
                from = JumpsFrom(grid, Color, cell % 8, cell / 8);
            }
            for (int n = 0; n < from.count; ++n) {
                visit(from.list[n].landing, marks | from.list[n].mark);
            }
        }
    }
    return best;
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
