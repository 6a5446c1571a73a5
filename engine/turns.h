#pragma once

// Complete turns. A turn, from a position between turns, is what a player does before the
// turn passes: an optional huff, the selection of a piece, its first move (a step or a
// capture), any number of further captures by the same piece, and the end of the turn; a
// turn stops early at the action that ends the game. Every distinct action sequence is a
// distinct turn, even when two of them lead to the same position.

#include "core/turn_action.h"
#include "position.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pelmo::engine {

struct Turn {
    // The board after the turn: the mover's pieces, the opponent's, and all kings.
    Bitboard Own = 0;
    Bitboard Opp = 0;
    Bitboard Kings = 0;
    std::int8_t Huff = -1; // the cell of the piece taken away first, -1 for none
    std::int8_t From = -1; // the piece selected; -1 when the game ended at the huff
    std::uint8_t Steps = 0;
    std::array<std::int8_t, 9> To{}; // the cells it moved to, in order (at most 1 + 8 captures)
    std::uint8_t Captures = 0;
    Outcome End = Outcome::None; // the game ended at the turn's last action

    int Last() const { return Steps == 0 ? From : To[Steps - 1]; }
    friend bool operator==(const Turn&, const Turn&) = default;
};

// Every turn of the position, in a fixed order (huffs in cell order after the turns without
// a huff; within each, pieces in cell order, then their moves in direction order).
void GenerateTurns(const Position& position, const Rules& rules, std::vector<Turn>& turns);

// The number of turns, without building them.
std::uint64_t CountTurns(const Position& position, const Rules& rules);

// The position after a turn that did not end the game, with the next side's huff
// bookkeeping worked out.
Position Play(const Position& position, const Turn& turn);

// The turn as the actions of the game: huff, from, to..., and finish unless the game ended.
TurnActions ToActions(const Turn& turn);

// The number of sequences of exactly `depth` turns; a turn that ends the game before the
// last one contributes nothing.
std::uint64_t Perft(const Position& position, const Rules& rules, int depth);

} // namespace pelmo::engine
