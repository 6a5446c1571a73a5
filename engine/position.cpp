#include "position.h"

#include "core/king_chain.h"

#include <algorithm>
#include <array>

namespace pelmo::engine {

namespace {

constexpr int kMaxJumps = kKingChainJumps;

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

// The jumps a king could make from one cell on the unchanged position: the piece taken
// (marked by its number among the opponent's pieces) and a landing cell.
void FindKingJumps(Bitboard occupied, Bitboard opponent, int square, KingJumps& jumps) {
    jumps.Count = 0;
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
        const auto mark = static_cast<std::uint8_t>(1u << PopCount(opponent & (Bit(over) - 1)));
        // Landings run on behind it up to the next piece or the edge. The king's own starting
        // cell stays occupied throughout, so it is never passed or landed on.
        for (at = over; (Bit(at) & kOneStep[d]) != 0 && (occupied & Bit(at + kShift[d])) == 0;) {
            at += kShift[d];
            jumps.List[jumps.Count++] = {mark, static_cast<std::uint8_t>(at)};
        }
    }
}

// The most distinct pieces a king can mark within eight jumps on the unchanged position.
int KingChain(Bitboard occupied, Bitboard opponent, int square) {
    KingJumps first;
    FindKingJumps(occupied, opponent, square, first);
    return KingLongestChain(first, PopCount(opponent), [&](int cell, KingJumps& jumps) {
        FindKingJumps(occupied, opponent, cell, jumps);
    });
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

bool CanCapture(const Position& p, int color) {
    const Bitboard men = p.Men[color - 1];
    const Bitboard kings = p.Kings[color - 1];
    const Bitboard opponent = p.PiecesOf(OtherColor(color));
    const Bitboard empty = kDark & ~p.Occupied();
    const int forward = color == Black ? 0 : 2;
    for (int d = forward; d < forward + 2; ++d) {
        if ((Step(Step(men & kTwoSteps[d], d) & opponent, d) & empty) != 0) {
            return true;
        }
    }
    for (int d = 0; d < 4 && kings != 0; ++d) {
        // Back from every opponent's piece with an empty landing beyond it in direction d:
        // the cell next to it, and the empty run behind that, hold the kings that can fly in.
        const int back = 3 - d;
        const Bitboard over = opponent & Step(empty & kOneStep[back], back);
        const Bitboard next = Step(over & kOneStep[back], back);
        const Bitboard run = Fill(next & empty, back, empty);
        if (((next | Step(run & kOneStep[back], back)) & kings) != 0) {
            return true;
        }
    }
    return false;
}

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

bool Position::IsSound() const {
    const Bitboard black = PiecesOf(Black);
    const Bitboard white = PiecesOf(White);
    const bool apart = (Men[0] & Kings[0]) == 0 && (Men[1] & Kings[1]) == 0 && (black & white) == 0;
    // Black's men crown on the last row, White's on the first.
    const bool uncrowned = (Men[0] & RowMask(7)) == 0 && (Men[1] & RowMask(0)) == 0;
    return (Side == Black || Side == White) && apart && uncrowned && (Occupied() & ~kDark) == 0 &&
           PopCount(black) <= 8 && PopCount(white) <= 8 && (Huff & ~Opponent()) == 0 &&
           (Capturers & ~Own()) == 0 && (Capturers == 0 || ChainBest > 0) && ChainBest >= 0 &&
           ChainBest <= kMaxJumps;
}

void BeginTurn(Position& position) {
    position.Capturers = 0;
    position.ChainBest = 0;
    // Most positions have no capture at all: only the pieces that can capture now need their
    // chains worked out.
    const Bitboard opponent = position.Opponent();
    const Bitboard occupied = position.Occupied();
    const Bitboard empty = kDark & ~occupied;
    Bitboard candidates = 0;
    for (Bitboard kings = position.Kings[position.Side - 1]; kings != 0;) {
        const int square = PopLowest(kings);
        for (int d = 0; d < 4; ++d) {
            const int first = FirstOnRay(d, kRays.Cells[d][square] & occupied);
            if ((Step(Bit(first) & opponent & kOneStep[d], d) & empty) != 0) {
                candidates |= Bit(square);
            }
        }
    }
    const Bitboard men = position.Men[position.Side - 1];
    for (int d = FirstForward(position.Side); d < FirstForward(position.Side) + 2; ++d) {
        const Bitboard landings = Step(Step(men & kTwoSteps[d], d) & opponent, d) & empty;
        candidates |= Step(Step(landings, 3 - d), 3 - d);
    }
    for (Bitboard own = candidates; own != 0;) {
        const int square = PopLowest(own);
        const int chain = LongestChain(position, position.Side, square);
        if (chain > 0) {
            position.Capturers |= Bit(square);
            position.ChainBest = std::max(position.ChainBest, chain);
        }
    }
}

bool HasMove(Bitboard own, Bitboard opponent, Bitboard kings, int color) {
    return color == White ? HasMoveOf<White>(own, opponent, kings)
                          : HasMoveOf<Black>(own, opponent, kings);
}

Outcome Judge(Bitboard mover, Bitboard opponent, Bitboard kings, int moverColor,
              const Rules& rules) {
    return moverColor == White ? JudgeOf<White>(mover, opponent, kings, rules)
                               : JudgeOf<Black>(mover, opponent, kings, rules);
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
