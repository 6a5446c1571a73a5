#pragma once

// The engine's compact position: a position between turns (no move made yet in the turn,
// huff mode off) as a few bitboards, convertible exactly to and from the game's own objects.

#include "bitboard.h"
#include "core/figurky.h"
#include "core/game_snapshot.h"
#include "core/rozhodca.h"

#include <cstdint>

namespace pelmo::engine {

// The end-of-game rule for a side left without a move ("Ak nie je možný ťah...").
struct Rules {
    bool NoMoveIsDraw = true; // a side without a move makes the game a draw; else the mover wins
};

struct Position {
    Bitboard Men[2]{};   // [colour - 1]: Black, White
    Bitboard Kings[2]{}; // [colour - 1]
    int Side = White;    // the colour to move
    // The opponent's pieces the side to move may take away with the huff button now; empty
    // when the huff is not offered.
    Bitboard Huff = 0;
    // The huff bookkeeping of the side to move, fixed when its turn began (before any huff):
    // which of its pieces could capture then, and the longest chain any of them had. After
    // the turn, a side that captured fewer than ChainBest hands the opponent the huff over
    // the Capturers.
    Bitboard Capturers = 0;
    int ChainBest = 0;

    friend bool operator==(const Position&, const Position&) = default;

    Bitboard PiecesOf(int color) const { return Men[color - 1] | Kings[color - 1]; }
    Bitboard Own() const { return PiecesOf(Side); }
    Bitboard Opponent() const { return PiecesOf(OtherColor(Side)); }
    Bitboard Occupied() const { return PiecesOf(Black) | PiecesOf(White); }

    // Whether this could be a position of the game: every piece on a dark cell, no cell
    // holding two, at most eight pieces a side, no man on the row that would have crowned it,
    // Black or White to move, the huff offering only the opponent's pieces, and the capturers
    // the mover's own (with a chain when there are any). Every turn played is checked by it
    // in debug builds; a fault in the turn generator shows there rather than turns later.
    bool IsSound() const;
};

// The starting position, White to move.
Position StartPosition();

// Fills Capturers and ChainBest from the board, as the game does when the turn begins.
void BeginTurn(Position& position);

// The longest capture chain of the piece on `square` (of `color`), counted exactly as the
// game counts it for the huff: on the unchanged position, men forward only, kings counting
// distinct pieces over at most eight jumps. 0 when it cannot capture.
int LongestChain(const Position& position, int color, int square);

// Whether `color` could capture now if it were to move: a man over a neighbour ahead, a king
// flying to and over any of the opponent's pieces.
bool CanCapture(const Position& position, int color);

// Whether `color` has any legal move (a step or a capture) on the board.
bool HasMove(Bitboard own, Bitboard opponent, Bitboard kings, int color);

// HasMove for a colour fixed at compile time, for the turn generator, which judges the board
// after every action: the forward directions become constant shifts.
template <int kColor> bool HasMoveOf(Bitboard own, Bitboard opponent, Bitboard kings) {
    constexpr int forward = kColor == Black ? 0 : 2;
    constexpr int backward = 2 - forward;
    const Bitboard empty = kDark & ~(own | opponent);
    const Bitboard ownKings = own & kings;
    // A step is by far the most common move, and a king that can fly to a capture can also
    // step: the jumps over a neighbour only matter when no piece can step.
    const Bitboard steps = Step(own & kOneStep[forward], forward) |
                           Step(own & kOneStep[forward + 1], forward + 1) |
                           Step(ownKings & kOneStep[backward], backward) |
                           Step(ownKings & kOneStep[backward + 1], backward + 1);
    if ((steps & empty) != 0) {
        return true;
    }
    const auto jumps = [&](Bitboard pieces, int d) {
        return Step(Step(pieces & kTwoSteps[d], d) & opponent, d);
    };
    return ((jumps(own, forward) | jumps(own, forward + 1) | jumps(ownKings, backward) |
             jumps(ownKings, backward + 1)) &
            empty) != 0;
}

// The game's judgement after an action of `mover`: nothing yet, the mover wins, or a draw.
enum class Outcome : std::uint8_t { None, MoverWins, Draw };
Outcome Judge(Bitboard mover, Bitboard opponent, Bitboard kings, int moverColor,
              const Rules& rules);

// Judge for a mover's colour fixed at compile time.
template <int kMoverColor>
Outcome JudgeOf(Bitboard mover, Bitboard opponent, Bitboard kings, const Rules& rules) {
    if (opponent == 0) {
        return Outcome::MoverWins;
    }
    if (!HasMoveOf<OtherColor(kMoverColor)>(opponent, mover, kings) ||
        !HasMoveOf<kMoverColor>(mover, opponent, kings)) {
        return rules.NoMoveIsDraw ? Outcome::Draw : Outcome::MoverWins;
    }
    return Outcome::None;
}

// Whether the game's state is between turns: not over, nothing moved in this turn, huff mode
// off, and the side to move 1 or 2.
bool IsBetweenTurns(const TFigurky& pieces, const TRozhodca& referee);

// A position between turns, read from the game's objects (IsBetweenTurns must hold). The
// huff bookkeeping comes from the referee as it stands, not from the board.
Position FromGame(const TFigurky& pieces, const TRozhodca& referee, bool huffButtonEnabled);
Position FromGame(const GameSnapshot& state);

// The game's objects for a position: pieces numbered 1, 2, ... per colour in the order of
// their cells, captured ones (the rest) off the board's play at (0, 0); the referee between
// turns with the huff bookkeeping in MaxCaptures (every capturer holding ChainBest, every
// huff target 1); no selection, no glide.
using GameState = GameSnapshot;
GameState ToGame(const Position& position);

} // namespace pelmo::engine
