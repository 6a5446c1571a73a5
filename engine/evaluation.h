#pragma once

// The static evaluation of a quiet position: a weighted sum of terms the board shows, each
// counted for the side to move and against its opponent. The terms are defined once, here,
// for both the search (which adds up their weights) and the fitting tool (which lists them to
// fit the weights to the results of played games), so that what is fitted is exactly what the
// search evaluates.

#include "bitboard.h"
#include "position.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace pelmo::engine {

// The terms, by their index into the weights. Cells are counted from Black's side of the
// board (row 0 its home row); a White piece's cell is read with the board turned round.
namespace term {
inline constexpr int kManOn = 0;      // + cell: a man on the cell
inline constexpr int kKingOn = 64;    // + cell: a king on the cell
inline constexpr int kTempo = 128;    // the move in hand (the side to move's only)
inline constexpr int kMobility = 129; // a plain step at hand
// + rows forward - kRunawayFromRow: a man nothing of the opponent's can stop from crowning
inline constexpr int kRunaway = 130;
inline constexpr int kHomeRow = 134;   // a man on the home row while the opponent has men
inline constexpr int kTrade = 135;     // the material lead over all material on the board
inline constexpr int kSoleKings = 136; // kings against none
inline constexpr int kCount = 137;
} // namespace term

using EvalWeights = std::array<int, term::kCount>;

// From this row on (counted forward), a man's way to crowning may be clear; further back it
// never is while the opponent has men.
inline constexpr int kRunawayFromRow = 3;
// The material the trade term weighs the lead by.
inline constexpr int kTradeManValue = 100;
inline constexpr int kTradeKingValue = 400;

namespace detail {

// A population count that stays inline: the build targets processors without the popcount
// instruction, where std::popcount calls into the runtime library, and the evaluation counts
// a dozen sets a position.
constexpr int Count(Bitboard b) {
    b = b - ((b >> 1) & 0x5555555555555555ull);
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((b * 0x0101010101010101ull) >> 56);
}

// Count(a) + Count(b) with one final sum: every nibble of the two partial counts holds at
// most 4 + 4.
constexpr int Count2(Bitboard a, Bitboard b) {
    a = a - ((a >> 1) & 0x5555555555555555ull);
    b = b - ((b >> 1) & 0x5555555555555555ull);
    a = (a & 0x3333333333333333ull) + ((a >> 2) & 0x3333333333333333ull);
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    Bitboard c = a + b;
    c = (c & 0x0F0F0F0F0F0F0F0Full) + ((c >> 4) & 0x0F0F0F0F0F0F0F0Full);
    return static_cast<int>((c * 0x0101010101010101ull) >> 56);
}

// The cells in front of a man of `color` on `square` from which an opposing man could meet it
// on its way to the crowning row: every row ahead, as far to the side as the rows between.
constexpr Bitboard Cone(int color, int square) {
    Bitboard b = 0;
    const int x = XOf(square);
    const int y = YOf(square);
    for (int ty = 0; ty < 8; ++ty) {
        const int ahead = color == Black ? ty - y : y - ty;
        if (ahead <= 0) {
            continue;
        }
        for (int tx = 0; tx < 8; ++tx) {
            if (tx - x <= ahead + 1 && x - tx <= ahead + 1) {
                b |= Bit(SquareOf(tx, ty));
            }
        }
    }
    return b & kDark;
}
struct Cones {
    Bitboard Of[2][64];
};
constexpr Cones MakeCones() {
    Cones c{};
    for (int s = 0; s < 64; ++s) {
        c.Of[0][s] = Cone(Black, s);
        c.Of[1][s] = Cone(White, s);
    }
    return c;
}
inline constexpr Cones kCones = MakeCones();

// A cell as the tables read it: Black's as it is, White's with the board turned round.
constexpr int TableCell(int color, int square) {
    return color == Black ? square : 63 - square;
}

// The men of `color` that nothing of the opponent's can stop from crowning (called only when
// the opponent has no king to chase them): those its men cannot meet on their way.
template <typename Sink>
void VisitRunaways(Bitboard men, Bitboard opponentMen, int color, int sign, Sink& sink) {
    const Bitboard far = color == Black ? ~Bitboard{0} << (8 * kRunawayFromRow)
                                        : ~Bitboard{0} >> (8 * kRunawayFromRow);
    for (Bitboard b = men & far; b != 0;) {
        const int square = PopLowest(b);
        if ((kCones.Of[color - 1][square] & opponentMen) == 0) {
            const int rows = color == Black ? YOf(square) : 7 - YOf(square);
            sink.Add(term::kRunaway + rows - kRunawayFromRow, sign);
        }
    }
}

// The plain steps at hand: men forward, kings both ways.
inline int Steps(Bitboard men, Bitboard kings, Bitboard empty, int color) {
    const int forward = color == Black ? 0 : 2;
    const Bitboard all = men | kings;
    int steps = Count2(Step(all & kOneStep[forward], forward) & empty,
                       Step(all & kOneStep[forward + 1], forward + 1) & empty);
    if (kings != 0) {
        steps += Count2(Step(kings & kOneStep[2 - forward], 2 - forward) & empty,
                        Step(kings & kOneStep[3 - forward], 3 - forward) & empty);
    }
    return steps;
}

// The terms of one side, added to `sink` with `sign` (+1 for the side to move, -1 for its
// opponent).
template <typename Sink> void VisitSide(const Position& p, int color, int sign, Sink& sink) {
    const Bitboard men = p.Men[color - 1];
    const Bitboard kings = p.Kings[color - 1];
    const int other = OtherColor(color);
    const Bitboard opponentMen = p.Men[other - 1];
    for (Bitboard b = men; b != 0;) {
        sink.Add(term::kManOn + TableCell(color, PopLowest(b)), sign);
    }
    for (Bitboard b = kings; b != 0;) {
        sink.Add(term::kKingOn + TableCell(color, PopLowest(b)), sign);
    }
    if (p.Kings[other - 1] == 0) {
        VisitRunaways(men, opponentMen, color, sign, sink);
        if (kings != 0) {
            sink.Add(term::kSoleKings, sign);
        }
    }
    if (opponentMen != 0) {
        // Men kept on the home row bar the opponent's men from crowning there.
        sink.Add(term::kHomeRow, sign * Count(men & RowMask(color == Black ? 0 : 7)));
    }
    sink.Add(term::kMobility, sign * Steps(men, kings, kDark & ~p.Occupied(), color));
}

} // namespace detail

// Every term of the position to `sink`: sink.Add(term, times) for a counted term, and once
// sink.AddFraction(term::kTrade, lead, material) for the trade term, whose value is the
// fraction lead / material.
template <typename Sink> void VisitTerms(const Position& p, Sink& sink) {
    const int other = OtherColor(p.Side);
    detail::VisitSide(p, p.Side, 1, sink);
    detail::VisitSide(p, other, -1, sink);
    sink.Add(term::kTempo, 1);
    // Ahead in material, trades help: the same lead weighs more the fewer pieces are left.
    const auto material = [&](int color) {
        return kTradeManValue * detail::Count(p.Men[color - 1]) +
               kTradeKingValue * detail::Count(p.Kings[color - 1]);
    };
    const int own = material(p.Side);
    const int opponent = material(other);
    sink.AddFraction(term::kTrade, own - opponent, std::max(1, own + opponent));
}

// A term and its value in one position.
struct TermValue {
    int Term = 0;
    double Value = 0;
};
// The terms of the position, each once with its total value (for fitting the weights).
std::vector<TermValue> ListTerms(const Position& position);

// Whether the position is quiet: no huff on offer, no capture for either side. Only quiet
// positions are evaluated by the terms alone; the search settles the others first.
bool IsQuiet(const Position& position);

} // namespace pelmo::engine
