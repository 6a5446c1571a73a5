#pragma once

// Bitboards: one bit per cell, bit Y * 8 + X. Pieces only ever stand on the 32 dark cells
// (X + Y odd), so the light bits stay clear; keeping the 8 x 8 layout makes a diagonal step a
// plain shift.

#include <bit>
#include <cstdint>

namespace pelmo::engine {

using Bitboard = std::uint64_t;

constexpr int SquareOf(int x, int y) {
    return y * 8 + x;
}
constexpr int XOf(int square) {
    return square & 7;
}
constexpr int YOf(int square) {
    return square >> 3;
}
constexpr Bitboard Bit(int square) {
    return Bitboard{1} << square;
}

constexpr Bitboard DarkSquares() {
    Bitboard b = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if ((x + y) % 2 == 1) {
                b |= Bit(SquareOf(x, y));
            }
        }
    }
    return b;
}
inline constexpr Bitboard kDark = DarkSquares();

constexpr Bitboard RowMask(int y) {
    return Bitboard{0xFF} << (8 * y);
}

// The four diagonal directions, in the order the capture search tries them.
inline constexpr int kDx[4] = {-1, 1, -1, 1};
inline constexpr int kDy[4] = {1, 1, -1, -1};
inline constexpr int kShift[4] = {7, 9, -9, -7};
// Directions 0 and 1 lead down the board (Black's forward), 2 and 3 up (White's forward).

// The cells from which `steps` steps in direction d stay on the board.
constexpr Bitboard StaysOnBoard(int d, int steps) {
    Bitboard b = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int tx = x + steps * kDx[d];
            const int ty = y + steps * kDy[d];
            if (tx >= 0 && tx < 8 && ty >= 0 && ty < 8) {
                b |= Bit(SquareOf(x, y));
            }
        }
    }
    return b;
}
inline constexpr Bitboard kOneStep[4] = {StaysOnBoard(0, 1), StaysOnBoard(1, 1), StaysOnBoard(2, 1),
                                         StaysOnBoard(3, 1)};
inline constexpr Bitboard kTwoSteps[4] = {StaysOnBoard(0, 2), StaysOnBoard(1, 2),
                                          StaysOnBoard(2, 2), StaysOnBoard(3, 2)};

// Every bit moved one step in direction d; callers mask off the cells that would leave the
// board first.
constexpr Bitboard Step(Bitboard b, int d) {
    return kShift[d] > 0 ? b << kShift[d] : b >> -kShift[d];
}

// Built for plain x86-64 (no popcnt instruction), std::popcount is a library call; counting
// turns calls it at every leaf of a perft.
constexpr int PopCount(Bitboard b) {
#if defined(__POPCNT__)
    return std::popcount(b);
#else
    b -= (b >> 1) & 0x5555'5555'5555'5555u;
    b = (b & 0x3333'3333'3333'3333u) + ((b >> 2) & 0x3333'3333'3333'3333u);
    b = (b + (b >> 4)) & 0x0F0F'0F0F'0F0F'0F0Fu;
    return static_cast<int>((b * 0x0101'0101'0101'0101u) >> 56);
#endif
}

// The cells beyond `square` in direction d, up to the edge.
constexpr Bitboard RayFrom(int d, int square) {
    Bitboard b = 0;
    for (int x = XOf(square) + kDx[d], y = YOf(square) + kDy[d]; x >= 0 && x < 8 && y >= 0 && y < 8;
         x += kDx[d], y += kDy[d]) {
        b |= Bit(SquareOf(x, y));
    }
    return b;
}

struct RayTable {
    Bitboard Cells[4][64];
};
constexpr RayTable MakeRays() {
    RayTable t{};
    for (int d = 0; d < 4; ++d) {
        for (int s = 0; s < 64; ++s) {
            t.Cells[d][s] = RayFrom(d, s);
        }
    }
    return t;
}
inline constexpr RayTable kRays = MakeRays();

// The first of `blockers` (cells on the ray from some square in direction d), or a light
// corner cell that lies on no ray when there is none: a caller may look it up like any other.
constexpr int FirstOnRay(int d, Bitboard blockers) {
    return kShift[d] > 0 ? std::countr_zero(blockers | Bit(63))
                         : 63 - std::countl_zero(blockers | 1);
}

// The empty cells a king on `square` can fly to in direction d.
constexpr Bitboard Flight(int d, int square, Bitboard occupied) {
    const Bitboard ray = kRays.Cells[d][square];
    const int stop = FirstOnRay(d, ray & occupied);
    return ray & ~(kRays.Cells[d][stop] | Bit(stop));
}

// `gen` and every cell reached from it by steps in direction d through cells of `through`.
constexpr Bitboard Fill(Bitboard gen, int d, Bitboard through) {
    // A shift by kShift[d] is a step only where it arrives on a cell some step arrives on;
    // elsewhere it wrapped round an edge.
    const auto shift = [d](Bitboard b, int steps) {
        return kShift[d] > 0 ? b << (kShift[d] * steps) : b >> (-kShift[d] * steps);
    };
    Bitboard pro = through & shift(kOneStep[d], 1);
    gen |= pro & shift(gen, 1);
    pro &= shift(pro, 1);
    gen |= pro & shift(gen, 2);
    pro &= shift(pro, 2);
    gen |= pro & shift(gen, 4);
    return gen;
}

// The empty cells from which a king could fly to and jump one of `opp`.
constexpr Bitboard KingJumpSquares(Bitboard opp, Bitboard empty) {
    Bitboard from = 0;
    for (int d = 0; d < 4; ++d) {
        const int back = 3 - d;
        const Bitboard over = opp & Step(empty & kOneStep[back], back);
        from |= Fill(Step(over & kOneStep[back], back) & empty, back, empty);
    }
    return from;
}

inline int PopLowest(Bitboard& b) {
    const int square = std::countr_zero(b);
    b &= b - 1;
    return square;
}

// Takes the cell of `b` (cells on one ray in direction d) nearest the ray's start.
inline int PopNearest(int d, Bitboard& b) {
    const int square = kShift[d] > 0 ? std::countr_zero(b) : 63 - std::countl_zero(b);
    b ^= Bit(square);
    return square;
}

} // namespace pelmo::engine
