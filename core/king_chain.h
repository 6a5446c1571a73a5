#pragma once

// The longest capture chain of a king, shared by the game's referee (cells and piece
// indices) and the engine (bitboards): each side supplies only how the jumps from one cell
// are found on its own board.
//
// The search is breadth-first over states (cell, marks): where the king stands after some
// jumps and which pieces it has marked on the way. Why it equals the exhaustive walk over
// every chain of at most eight jumps:
// - A chain's value is the number of distinct pieces marked when it ends, and marks are only
//   ever added. So continuing a chain never lowers its value, and the best chain that must
//   go on while it can is worth exactly as much as the best of all chains of 1 to 8 jumps,
//   stopped anywhere. The answer is the most marks in any state reachable within 8 jumps.
// - The position never changes during the walk, so what may follow a state depends only on
//   its cell, its marks and the jumps left, never on the path that led to it. Reaching a
//   state again with no more jumps left than before cannot lead anywhere new; breadth-first
//   order reaches every state first with the most jumps left, so each state is expanded once.
// - The starting cell is never a landing (the king itself occupies it), so the start is not
//   one of the states; its jumps are passed in on their own, which also lets it lie off the
//   board.
// A king keeps to the 32 cells of its own shade, and there are 256 sets of marks: the queue
// never holds more than 32 * 256 states, and all tables together take about 22 KB of stack.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace pelmo {

// One jump of a king: the mark of the piece taken (one bit per opposing piece, at most
// eight) and a cell 0..63 (Y * 8 + X) it may land on.
struct KingJump {
    std::uint8_t Mark;
    std::uint8_t Landing;
};

// Every jump from one cell: four directions, at most one piece to take in each (the first
// one met), at most six landing cells behind it.
struct KingJumps {
    int Count = -1; // -1: not worked out yet
    std::array<KingJump, 24> List;
};

inline constexpr int kKingChainJumps = 8;

// The walk itself, for a king with a jump at hand and a bound of at least two.
template <typename FindJumps>
int KingChainWalk(const KingJumps& first, int bound, FindJumps& findJumps) {
    std::array<KingJumps, 64> jumpsFrom;                    // filled for a cell when first expanded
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

    for (int n = 0; n < first.Count; ++n) {
        visit(first.List[n].Landing, first.List[n].Mark);
    }
    int head = 0;
    // States in queue[head, tail) have made `jumps` jumps; those that made all eight stay put.
    for (int jumps = 1; jumps < kKingChainJumps && head < tail && best < bound; ++jumps) {
        const int layerEnd = tail;
        for (; head < layerEnd && best < bound; ++head) {
            const int cell = queue[head] / 256;
            const unsigned marks = queue[head] % 256;
            KingJumps& from = jumpsFrom[cell];
            if (from.Count < 0) {
                findJumps(cell, from);
            }
            for (int n = 0; n < from.Count; ++n) {
                visit(from.List[n].Landing, marks | from.List[n].Mark);
            }
        }
    }
    return best;
}

// `first`: the jumps from the king's own cell. `findJumps(cell, jumps)` fills the jumps from
// a landing cell. `bound`: no chain can mark more than this (the pieces there are to take).
template <typename FindJumps>
int KingLongestChain(const KingJumps& first, int bound, FindJumps&& findJumps) {
    if (first.Count <= 0) {
        return 0;
    }
    bound = std::min(bound, kKingChainJumps);
    if (bound <= 1) {
        return 1; // a jump at hand, and no second piece to take
    }
    return KingChainWalk(first, bound, findJumps);
}

} // namespace pelmo
