#pragma once

// Where a position stands in the endgame database, shared by the builder, the reader and the
// check: the cells each group of pieces may stand on, a material's positions numbered by the
// combinatorial number system, and the value byte a position's result is kept as.
//
// What a lookup runs through is here, inline: the reader and the builder live in files of
// their own, and a lookup is a few dozen nanoseconds.

#include "position.h"
#include "turns.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace pelmo::engine::endgame {

// Values while solving, from the side to move's view: a win in d turns is kWin - d, a loss in
// d turns -(kWin - d), a draw 0. Larger is better for the side to move.
inline constexpr std::int16_t kWin = 1000;
inline constexpr std::int16_t kUnknown = std::numeric_limits<std::int16_t>::min();
inline constexpr int kMaxTurns = 127; // what a value byte holds

// A turn that ends the game: won at once, or drawn.
constexpr std::int16_t EndScore(const Turn& t) {
    return t.End == Outcome::MoverWins ? static_cast<std::int16_t>(kWin - 1) : std::int16_t{0};
}

// The value one turn earlier, seen by the other side.
constexpr std::int16_t Negate(std::int16_t v) {
    return static_cast<std::int16_t>(v > 0 ? -v + 1 : v < 0 ? -v - 1 : 0);
}

// The value byte: 0 draw, 2d - 1 win in d turns, 2d loss in d turns.
inline std::uint8_t ToByte(std::int16_t v) {
    if (v == 0) {
        return 0;
    }
    const int turns = v > 0 ? kWin - v : kWin + v;
    if (turns > kMaxTurns) {
        throw std::length_error("endgame distance beyond a byte");
    }
    return static_cast<std::uint8_t>(v > 0 ? 2 * turns - 1 : 2 * turns);
}

constexpr std::int16_t FromByte(std::uint8_t b) {
    if (b == 0) {
        return 0;
    }
    return static_cast<std::int16_t>((b & 1) != 0 ? kWin - (b + 1) / 2 : -kWin + b / 2);
}

// The cells a group of pieces may stand on, numbered 0.. in cell order: men never stand on
// the row that crowns them.
struct Squares {
    std::array<std::int8_t, 64> Local{};
    std::array<std::int8_t, 32> Square{};
    int Count = 0;
};

constexpr Squares MakeSquares(Bitboard allowed) {
    Squares s;
    s.Local.fill(-1);
    for (int square = 0; square < 64; ++square) {
        if ((allowed & Bit(square)) != 0) {
            s.Local[square] = static_cast<std::int8_t>(s.Count);
            s.Square[s.Count++] = static_cast<std::int8_t>(square);
        }
    }
    return s;
}

// [group]: black men, black kings, white men, white kings.
inline constexpr std::array<Squares, 4> kGroups = {
    MakeSquares(kDark & ~RowMask(7)), MakeSquares(kDark), MakeSquares(kDark & ~RowMask(0)),
    MakeSquares(kDark)};

struct Binomials {
    std::array<std::array<std::uint64_t, 6>, 33> C{};
    constexpr Binomials() {
        for (int n = 0; n <= 32; ++n) {
            C[n][0] = 1;
            for (int k = 1; k <= 5; ++k) {
                C[n][k] = n == 0 ? 0 : C[n - 1][k - 1] + C[n - 1][k];
            }
        }
    }
};
inline constexpr Binomials kBinomials;

constexpr std::uint64_t Choose(int n, int k) {
    return kBinomials.C[n][k];
}

// The rank of a set of cells among the sets of its size (combinatorial number system).
inline std::uint64_t Rank(Bitboard b, const Squares& s) {
    std::uint64_t r = 0;
    for (int i = 1; b != 0; ++i) {
        r += Choose(s.Local[PopLowest(b)], i);
    }
    return r;
}

inline std::array<Bitboard, 4> GroupsOf(const Position& p) {
    return {p.Men[0], p.Kings[0], p.Men[1], p.Kings[1]};
}

// A material's slot among all: black men, black kings, white men, white kings, 0..4 each.
constexpr int CountsKey(const int counts[4]) {
    return ((counts[0] * 5 + counts[1]) * 5 + counts[2]) * 5 + counts[3];
}
inline constexpr int kCountsKeys = 5 * 5 * 5 * 5;

// A position's number within its material (`counts`), the side to move in the lowest bit.
inline std::uint64_t IndexIn(const Position& p, const int counts[4]) {
    const std::array<Bitboard, 4> groups = GroupsOf(p);
    std::uint64_t index = 0;
    for (int g = 0; g < 4; ++g) {
        index = index * Choose(kGroups[g].Count, counts[g]) + Rank(groups[g], kGroups[g]);
    }
    return index * 2 + (p.Side == White ? 1 : 0);
}

// The number of positions of a material, counting those whose pieces share a cell.
constexpr std::uint64_t MaterialSize(const int counts[4]) {
    std::uint64_t size = 2;
    for (int g = 0; g < 4; ++g) {
        size *= Choose(kGroups[g].Count, counts[g]);
    }
    return size;
}

// The pieces of an index, which may share cells; no huff bookkeeping.
Position BoardAt(std::uint64_t index, const int counts[4]);

// The position of an index, or nothing when two pieces would share a cell or it is no
// position between turns (a side without a move has ended the game before it).
std::optional<Position> PositionAt(std::uint64_t index, const int counts[4]);

// A material's name: e.g. "1m1k-2k" (Black's men and kings - White's).
std::string MaterialName(const int counts[4]);

} // namespace pelmo::engine::endgame
