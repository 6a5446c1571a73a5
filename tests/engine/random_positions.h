#pragma once

// Random positions between turns for the engine's tests: pieces scattered at random (with
// kings and huff offers), and positions reached by random games from the start.

#include "engine/position.h"
#include "engine/turns.h"

#include <algorithm>
#include <random>
#include <vector>

namespace pelmo::engine::testing {

// A position where the game is still on: both sides have pieces and a move. Men never stand
// on their far row. With `huff`, the opponent's pieces may be offered to the huff.
inline Position ScatteredPosition(std::mt19937& rng, const Rules& rules) {
    for (;;) {
        Position p;
        const double kingShare = std::uniform_int_distribution<int>(0, 2)(rng) * 0.35;
        std::vector<int> cells;
        for (int s = 0; s < 64; ++s) {
            if ((kDark & Bit(s)) != 0) {
                cells.push_back(s);
            }
        }
        std::shuffle(cells.begin(), cells.end(), rng);
        size_t next = 0;
        for (int color = Black; color <= White; ++color) {
            const int count = std::uniform_int_distribution<int>(1, 8)(rng);
            for (int n = 0; n < count; ++n) {
                const int square = cells[next++];
                const bool farRow = YOf(square) == (color == Black ? 7 : 0);
                const bool king = farRow || std::bernoulli_distribution(kingShare)(rng);
                (king ? p.Kings : p.Men)[color - 1] |= Bit(square);
            }
        }
        p.Side = std::bernoulli_distribution(0.5)(rng) ? White : Black;
        const Bitboard kings = p.Kings[0] | p.Kings[1];
        if (Judge(p.Own(), p.Opponent(), kings, p.Side, rules) != Outcome::None) {
            continue;
        }
        BeginTurn(p);
        if (std::bernoulli_distribution(0.5)(rng)) {
            for (Bitboard opp = p.Opponent(); opp != 0;) {
                const int square = PopLowest(opp);
                if (std::bernoulli_distribution(0.5)(rng)) {
                    p.Huff |= Bit(square);
                }
            }
        }
        return p;
    }
}

// Positions met along random games from the start (each turn chosen uniformly).
inline std::vector<Position> PlayedPositions(std::mt19937& rng, const Rules& rules, int count) {
    std::vector<Position> positions;
    std::vector<Turn> turns;
    while (static_cast<int>(positions.size()) < count) {
        Position p = StartPosition();
        for (int ply = 0; ply < 200 && static_cast<int>(positions.size()) < count; ++ply) {
            positions.push_back(p);
            GenerateTurns(p, rules, turns);
            const Turn& turn =
                turns[std::uniform_int_distribution<size_t>(0, turns.size() - 1)(rng)];
            if (turn.End != Outcome::None) {
                break;
            }
            p = Play(p, turn);
        }
    }
    return positions;
}

} // namespace pelmo::engine::testing
