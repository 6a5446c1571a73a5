#pragma once

// Complete turns. A turn, from a position between turns, is what a player does before the
// turn passes: an optional huff, the selection of a piece, its first move (a step or a
// capture), any number of further captures by the same piece, and the end of the turn; a
// turn stops early at the action that ends the game. Every distinct action sequence is a
// distinct turn, even when two of them lead to the same position.

#include "core/turn_action.h"
#include "position.h"

#include <array>
#include <cstddef>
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

// A turn's identity, independent of where the generator puts it in the list, for move
// ordering: the search tries the turn a key names first. Only a king's chains that take the
// same pieces by different routes may share a key, and then either is as good a guess.
inline std::uint32_t TurnKey(const Turn& turn) {
    // The top bit keeps 0 free for "no turn".
    return static_cast<std::uint32_t>(turn.From + 1) |
           static_cast<std::uint32_t>(turn.Last() + 1) << 7 |
           static_cast<std::uint32_t>(turn.Huff + 1) << 14 |
           static_cast<std::uint32_t>(turn.Steps == 0 ? 0 : turn.To[0] + 1) << 21 |
           static_cast<std::uint32_t>(turn.Steps & 7) << 28 | 0x8000'0000u;
}

// Every turn of the position, in a fixed order (huffs in cell order after the turns without
// a huff; within each, pieces in cell order, then their moves in direction order).
void GenerateTurns(const Position& position, const Rules& rules, std::vector<Turn>& turns);

// The turn lists of every ply of a search in one buffer: each ply's list lies above its
// parent's, so a search reuses the same memory throughout. It grows (allocates) only for a
// position with more turns than all plies have used so far, which a few crowded king
// positions reach once; after that the search allocates nothing. Each turn carries an
// ordering key beside it.
class TurnStack {
  public:
    explicit TurnStack(std::size_t capacity = 4096);

    struct Range {
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
        std::uint32_t Size() const { return End - Begin; }
    };

    // Generates the position's turns above the lists in use.
    Range Push(const Position& position, const Rules& rules);
    // Drops a list and every list above it.
    void Pop(Range range) { top_ = range.Begin; }

    Turn& operator[](std::uint32_t i) { return turns_[i]; }
    const Turn& operator[](std::uint32_t i) const { return turns_[i]; }
    std::int32_t& Key(std::uint32_t i) { return keys_[i]; }
    // Moves the turn with the highest key in [from, range.End) to `from` (the first of equal
    // keys, so that the order stays the generator's on ties).
    void PickBest(Range range, std::uint32_t from);
    // Keeps only the turns `keep` accepts, in their order; returns the shortened range.
    template <typename Keep> Range Filter(Range range, Keep keep) {
        std::uint32_t out = range.Begin;
        for (std::uint32_t i = range.Begin; i < range.End; ++i) {
            if (keep(turns_[i])) {
                turns_[out++] = turns_[i];
            }
        }
        top_ = out;
        return {range.Begin, out};
    }

  private:
    friend struct TurnStackSink;
    std::vector<Turn> turns_;
    std::vector<std::int32_t> keys_;
    std::uint32_t top_ = 0;
};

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
