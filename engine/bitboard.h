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

inline int PopLowest(Bitboard& b) {
    const int square = std::countr_zero(b);
    b &= b - 1;
    return square;
}

} // namespace pelmo::engine
