#include "position.h"

#include <algorithm>
#include <array>

namespace pelmo::engine {

namespace {

constexpr int kMaxJumps = 8;

// Forward for a man of `color`: directions 0, 1 for Black (down), 2, 3 for White (up).
constexpr int FirstForward(int color) {
    return color == Black ? 0 : 2;
}

int ManChain(Bitboard opponent, Bitboard empty, int color, int square, int depth) {
    if (depth == 0) {
        return 0;
    }
    int best = 0;
    for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
        if ((Bit(square) & kTwoSteps[d]) == 0) {
            continue;
        }
        const int over = square + kShift[d];
        const int landing = over + kShift[d];
        if ((opponent & Bit(over)) != 0 && (empty & Bit(landing)) != 0) {
            best = std::max(best, 1 + ManChain(opponent, empty, color, landing, depth - 1));
        }
    }
    return best;
}

// The jumps a king could make from one cell on the unchanged position: the piece taken (its
// number among the opponent's pieces) and a landing cell.
struct KingJumps {
    int count = -1; // -1: not worked out yet
    std::array<std::uint8_t, 24> taken;
    std::array<std::uint8_t, 24> landing;
};

void FindKingJumps(Bitboard occupied, Bitboard opponent, int square, KingJumps& jumps) {
    jumps.count = 0;
    for (int d = 0; d < 4; ++d) {
        int at = square;
        // Run to the first piece on the diagonal.
        while ((Bit(at) & kOneStep[d]) != 0 && (occupied & Bit(at + kShift[d])) == 0) {
            at += kShift[d];
        }
        if ((Bit(at) & kOneStep[d]) == 0) {
            continue; // the diagonal ends without a piece
        }
        const int over = at + kShift[d];
        if ((opponent & Bit(over)) == 0) {
            continue; // the first piece met is the king's own colour
        }
        const auto number = static_cast<std::uint8_t>(std::popcount(opponent & (Bit(over) - 1)));
        // Landings run on behind it up to the next piece or the edge. The king's own starting
        // cell stays occupied throughout, so it is never passed or landed on.
        for (at = over; (Bit(at) & kOneStep[d]) != 0 && (occupied & Bit(at + kShift[d])) == 0;) {
            at += kShift[d];
            jumps.taken[jumps.count] = number;
            jumps.landing[jumps.count] = static_cast<std::uint8_t>(at);
            ++jumps.count;
        }
    }
}

// The most distinct pieces a king can mark within eight jumps on the unchanged position. What
// may follow depends only on the king's cell and the pieces marked so far, never on the path,
// and marks only grow: a breadth-first walk over the states (cell, marks), each expanded the
// first time it is reached (then with the most jumps left), finds the best chain exactly.
int KingChain(Bitboard occupied, Bitboard opponent, int square) {
    std::array<KingJumps, 64> jumpsFrom;
    KingJumps& first = jumpsFrom[square];
    FindKingJumps(occupied, opponent, square, first);
    if (first.count == 0) {
        return 0;
    }
    const int bound = std::min(std::popcount(opponent), kMaxJumps);
    std::array<std::array<std::uint64_t, 4>, 32> seen{};    // [dark cell][marks / 64]
    std::array<std::uint16_t, std::size_t{32} * 256> queue; // landing * 256 + marks
    int tail = 0;
    int best = 0;
    const auto visit = [&](int cell, unsigned marks) {
        std::uint64_t& word = seen[cell / 2][marks / 64];
        const std::uint64_t bit = std::uint64_t{1} << (marks % 64);
        if ((word & bit) == 0) {
            word |= bit;
            queue[tail++] = static_cast<std::uint16_t>(cell * 256 + marks);
            best = std::max(best, std::popcount(marks));
        }
    };
    for (int n = 0; n < first.count; ++n) {
        visit(first.landing[n], 1u << first.taken[n]);
    }
    int head = 0;
    for (int jumps = 1; jumps < kMaxJumps && head < tail && best < bound; ++jumps) {
        const int layerEnd = tail;
        for (; head < layerEnd && best < bound; ++head) {
            const int cell = queue[head] / 256;
            const unsigned marks = queue[head] % 256;
            KingJumps& from = jumpsFrom[cell];
            if (from.count < 0) {
                FindKingJumps(occupied, opponent, cell, from);
            }
            for (int n = 0; n < from.count; ++n) {
                visit(from.landing[n], marks | (1u << from.taken[n]));
            }
        }
    }
    return best;
}

Bitboard Targets(Bitboard pieces, Bitboard opponent, Bitboard empty, int d) {
    const Bitboard steps = Step(pieces & kOneStep[d], d) & empty;
    const Bitboard jumps = Step(Step(pieces & kTwoSteps[d], d) & opponent, d) & empty;
    return steps | jumps;
}

Bitboard PieceBit(const TFigurky& pieces, int color, int index) {
    const Cell at = pieces.Pos[color][index];
    return Bit(SquareOf(at.X, at.Y));
}

// The alive pieces of `color` as men and kings.
void PlaceSide(const TFigurky& pieces, int color, Position& position) {
    for (int i = 1; i <= 8; ++i) {
        if (!pieces.Alive[color][i]) {
            continue;
        }
        (pieces.King[color][i] ? position.Kings : position.Men)[color - 1] |=
            PieceBit(pieces, color, i);
    }
}

// The alive pieces of `color` the referee holds a capture chain for.
Bitboard PiecesHoldingChains(const TFigurky& pieces, const TRozhodca& referee, int color) {
    Bitboard held = 0;
    for (int i = 1; i <= 8; ++i) {
        if (pieces.Alive[color][i] && referee.MaxCaptures[color][i] > 0) {
            held |= PieceBit(pieces, color, i);
        }
    }
    return held;
}

// The longest chain the referee holds for any piece of `color`, captured ones included.
int LongestHeldChain(const TRozhodca& referee, int color) {
    int longest = 0;
    for (int i = 1; i <= 8; ++i) {
        longest = std::max(longest, referee.MaxCaptures[color][i]);
    }
    return longest;
}

// Numbers the pieces of `color` 1, 2, ... in the order of their cells, with the huff
// bookkeeping the referee keeps for them; the rest stay captured at (0, 0). Returns how many
// are on the board.
int NumberSide(const Position& position, int color, GameState& game) {
    TFigurky& pieces = game.Pieces;
    for (int i = 1; i <= 8; ++i) {
        pieces.Pos[color][i] = {0, 0};
        pieces.Alive[color][i] = false;
        pieces.King[color][i] = false;
    }
    int index = 0;
    for (Bitboard own = position.PiecesOf(color); own != 0;) {
        const int square = PopLowest(own);
        ++index;
        pieces.Pos[color][index] = {XOf(square), YOf(square)};
        pieces.Alive[color][index] = true;
        pieces.King[color][index] = (position.Kings[color - 1] & Bit(square)) != 0;
        if (color == position.Side && (position.Capturers & Bit(square)) != 0) {
            game.Referee.MaxCaptures[color][index] = position.ChainBest;
        }
        if (color != position.Side && (position.Huff & Bit(square)) != 0) {
            game.Referee.MaxCaptures[color][index] = 1;
        }
    }
    return index;
}

} // namespace

Position StartPosition() {
    Position p;
    for (int x = 0; x < 8; ++x) {
        for (int y : {0, 1}) {
            if ((x + y) % 2 == 1) {
                p.Men[Black - 1] |= Bit(SquareOf(x, y));
            }
        }
        for (int y : {6, 7}) {
            if ((x + y) % 2 == 1) {
                p.Men[White - 1] |= Bit(SquareOf(x, y));
            }
        }
    }
    p.Side = White;
    BeginTurn(p);
    return p;
}

int LongestChain(const Position& position, int color, int square) {
    const Bitboard opponent = position.PiecesOf(OtherColor(color));
    const Bitboard occupied = position.Occupied();
    if ((position.Kings[color - 1] & Bit(square)) != 0) {
        return KingChain(occupied, opponent, square);
    }
    return ManChain(opponent, kDark & ~occupied, color, square, kMaxJumps);
}

void BeginTurn(Position& position) {
    position.Capturers = 0;
    position.ChainBest = 0;
    for (Bitboard own = position.Own(); own != 0;) {
        const int square = PopLowest(own);
        const int chain = LongestChain(position, position.Side, square);
        if (chain > 0) {
            position.Capturers |= Bit(square);
            position.ChainBest = std::max(position.ChainBest, chain);
        }
    }
}

bool HasMove(Bitboard own, Bitboard opponent, Bitboard kings, int color) {
    const Bitboard empty = kDark & ~(own | opponent);
    const Bitboard ownKings = own & kings;
    const int forward = FirstForward(color);
    for (int d = 0; d < 4; ++d) {
        const bool isForward = d == forward || d == forward + 1;
        const Bitboard movers = isForward ? own : ownKings;
        if (movers != 0 && Targets(movers, opponent, empty, d) != 0) {
            return true;
        }
    }
    return false;
}

Outcome Judge(Bitboard mover, Bitboard opponent, Bitboard kings, int moverColor,
              const Rules& rules) {
    if (opponent == 0) {
        return Outcome::MoverWins;
    }
    if (!HasMove(opponent, mover, kings, OtherColor(moverColor)) ||
        !HasMove(mover, opponent, kings, moverColor)) {
        return rules.NoMoveIsDraw ? Outcome::Draw : Outcome::MoverWins;
    }
    return Outcome::None;
}

bool IsBetweenTurns(const TFigurky& pieces, const TRozhodca& referee) {
    return !referee.GameOver && !referee.ChainActive && pieces.HuffMode == 0 &&
           (referee.Turn == Black || referee.Turn == White);
}

Position FromGame(const TFigurky& pieces, const TRozhodca& referee, bool huffButtonEnabled) {
    // A man standing on its far row is crowned by the next click before anything is judged.
    TFigurky crowned = pieces;
    crowned.CrownWaitingMen();
    Position p;
    p.Side = referee.Turn;
    const int other = OtherColor(p.Side);
    for (int c = Black; c <= White; ++c) {
        PlaceSide(crowned, c, p);
        if (c == p.Side) {
            p.Capturers = PiecesHoldingChains(pieces, referee, c);
            p.ChainBest = LongestHeldChain(referee, c);
        }
        if (c == other && huffButtonEnabled) {
            p.Huff = PiecesHoldingChains(pieces, referee, c);
        }
    }
    return p;
}

Position FromGame(const GameSnapshot& state) {
    return FromGame(state.Pieces, state.Referee, state.HuffButtonEnabled);
}

GameState ToGame(const Position& position) {
    GameState game;
    for (int c = Black; c <= White; ++c) {
        const int placed = NumberSide(position, c, game);
        // A longest chain with no capturer left to hold it (a game read from a file) is kept
        // on a captured piece's entry, where only the huff offer reads it.
        if (c == position.Side && position.Capturers == 0 && position.ChainBest > 0 && placed < 8) {
            game.Referee.MaxCaptures[c][8] = position.ChainBest;
        }
    }
    game.Referee.Turn = position.Side;
    game.HuffButtonEnabled = position.Huff != 0;
    return game;
}

} // namespace pelmo::engine
