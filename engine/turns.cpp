#include "turns.h"

#include <cassert>

namespace pelmo::engine {

namespace {

constexpr Bitboard PromotionRow(int color) {
    return color == Black ? RowMask(7) : RowMask(0);
}
constexpr int FirstForward(int color) {
    return color == Black ? 0 : 2;
}

// The squares from which a man of `color` could jump forward over one of `opp` into `empty`.
Bitboard ManJumpSquares(Bitboard opp, Bitboard empty, int color) {
    Bitboard from = 0;
    for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
        const int back = 3 - d;
        const Bitboard over = opp & Step(empty & kOneStep[back], back);
        from |= Step(over & kOneStep[back], back);
    }
    return from;
}

// The cells next to `pieces` of `color` in the directions they may step: forward, and
// backward too for the `kings` among them.
template <int kColor> Bitboard StepTargets(Bitboard pieces, Bitboard kings) {
    constexpr int f = FirstForward(kColor);
    constexpr int b = 2 - f;
    return Step(pieces & kOneStep[f], f) | Step(pieces & kOneStep[f + 1], f + 1) |
           Step(kings & kOneStep[b], b) | Step(kings & kOneStep[b + 1], b + 1);
}

// The turn being walked: the board as it stands after the actions so far, and the actions.
// How the turn ends goes to the sink beside it (turn.End stays unset).
template <int kColor> struct Walker {
    static constexpr int color = kColor;
    Bitboard own = 0;
    Bitboard opp = 0;
    Bitboard kings = 0;
    Rules rules;
    Turn turn;
    // The empty cells the opponent could step to on the board before the turn's first move.
    Bitboard opponentSteps = 0;

    void Move(int from, int to) {
        own ^= Bit(from) | Bit(to);
        if ((kings & Bit(from)) != 0) {
            kings ^= Bit(from) | Bit(to);
        } else if ((Bit(to) & PromotionRow(color)) != 0) {
            kings |= Bit(to); // crowned at once: a chain goes on with a king's moves
        }
        turn.To[turn.Steps++] = static_cast<std::int8_t>(to);
    }

    // After every action the game judges the position; a turn that ends the game stops there.
    // Otherwise the player may end the turn here, or capture on with the same piece.
    template <typename Sink> void Moved(int square, Sink& sink) {
        const Outcome end = JudgeOf<kColor>(own, opp, kings, rules);
        sink(static_cast<const Turn&>(turn), end, own, opp, kings);
        if (end == Outcome::None) {
            Captures(square, sink);
        }
    }

    template <typename Sink> void Capture(int from, int over, int to, Sink& sink) {
        const Bitboard saveOwn = own, saveOpp = opp, saveKings = kings;
        opp &= ~Bit(over);
        kings &= ~Bit(over);
        Move(from, to);
        ++turn.Captures;
        Moved(to, sink);
        --turn.Captures;
        --turn.Steps;
        own = saveOwn;
        opp = saveOpp;
        kings = saveKings;
    }

    // A step, or a king's flight, as the turn's first move. `quiet`: no capture can follow it
    // (known from the board before the move), so the walk need not look for one.
    template <typename Sink> void Step(int from, int to, bool quiet, Sink& sink) {
        const Bitboard saveOwn = own, saveKings = kings;
        Move(from, to);
        // The game goes on for sure when both sides can still step: the opponent to a cell
        // other than the one just filled, the mover with the piece that moved (a king, or a
        // man crowned, can always step back towards the cell it left). Only otherwise is the
        // game asked.
        constexpr int f = FirstForward(color);
        const Bitboard ahead =
            engine::Step(Bit(to) & kOneStep[f], f) | engine::Step(Bit(to) & kOneStep[f + 1], f + 1);
        const bool goesOn = (opponentSteps & ~Bit(to)) != 0 &&
                            ((kings & Bit(to)) != 0 || (ahead & ~(own | opp)) != 0);
        const Outcome end = goesOn ? Outcome::None : JudgeOf<kColor>(own, opp, kings, rules);
        sink(static_cast<const Turn&>(turn), end, own, opp, kings);
        if (end == Outcome::None && !quiet) {
            Captures(to, sink);
        }
        --turn.Steps;
        own = saveOwn;
        kings = saveKings;
    }

    // Every capture the piece on `square` can make next.
    template <typename Sink> void Captures(int square, Sink& sink) {
        const Bitboard occupied = own | opp;
        if ((kings & Bit(square)) != 0) {
            for (int d = 0; d < 4; ++d) {
                const int over = FirstOnRay(d, kRays.Cells[d][square] & occupied);
                if ((opp & Bit(over)) != 0) {
                    for (Bitboard to = Flight(d, over, occupied); to != 0;) {
                        Capture(square, over, PopNearest(d, to), sink);
                    }
                }
            }
            return;
        }
        for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
            const int over = square + kShift[d];
            if ((Bit(square) & kTwoSteps[d]) != 0 && (opp & Bit(over)) != 0 &&
                (occupied & Bit(over + kShift[d])) == 0) {
                Capture(square, over, over + kShift[d], sink);
            }
        }
    }

    // The turns of the man on `square`, direction by direction: a step, or a capture.
    // `quietSteps`: the cells a man's step may end on with no capture to follow.
    template <typename Sink> void ManMoves(int square, Bitboard quietSteps, Sink& sink) {
        const Bitboard occupied = own | opp;
        for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
            if ((Bit(square) & kOneStep[d]) == 0) {
                continue;
            }
            const int next = square + kShift[d];
            if ((occupied & Bit(next)) == 0) {
                Step(square, next, (quietSteps & Bit(next)) != 0, sink);
            } else if ((opp & Bit(next)) != 0 && (Bit(square) & kTwoSteps[d]) != 0 &&
                       (occupied & Bit(next + kShift[d])) == 0) {
                Capture(square, next, next + kShift[d], sink);
            }
        }
    }

    // The turns of the king on `square`, direction by direction: its flights, nearest first,
    // then its captures. `jumpFrom`: the empty cells a king could capture from with every
    // piece where it stands. A king that flew away leaves its cell empty, which only opens its
    // own line: flying back, it passes the cell and meets what it would have met from there.
    template <typename Sink> void KingMoves(int square, Bitboard jumpFrom, Sink& sink) {
        const Bitboard occupied = own | opp;
        int firsts[4];
        bool jumps[4];
        for (int d = 0; d < 4; ++d) {
            firsts[d] = FirstOnRay(d, kRays.Cells[d][square] & occupied);
            jumps[d] =
                (engine::Step(Bit(firsts[d]) & opp & kOneStep[d], d) & ~occupied & kDark) != 0;
        }
        for (int d = 0; d < 4; ++d) {
            const int first = firsts[d];
            const Bitboard quiet = jumps[3 - d] ? 0 : ~jumpFrom;
            for (Bitboard to = kRays.Cells[d][square] & ~(kRays.Cells[d][first] | Bit(first));
                 to != 0;) {
                const int landing = PopNearest(d, to);
                Step(square, landing, (quiet & Bit(landing)) != 0, sink);
            }
            if (jumps[d]) {
                for (Bitboard to = Flight(d, first, occupied); to != 0;) {
                    Capture(square, first, PopNearest(d, to), sink);
                }
            }
        }
    }

    template <typename Sink> void EveryPiece(Sink& sink) {
        const Bitboard empty = kDark & ~(own | opp);
        // A man's forward jump from the cell it stepped to never lands on the cell it left
        // (that lies behind), so the board before the step decides.
        const Bitboard quietSteps = ~PromotionRow(color) & ~ManJumpSquares(opp, empty, color);
        const Bitboard jumpFrom = (own & kings) != 0 ? KingJumpSquares(opp, empty) : 0;
        opponentSteps = StepTargets<OtherColor(color)>(opp, opp & kings) & empty;
        for (Bitboard pieces = own; pieces != 0;) {
            const int square = PopLowest(pieces);
            turn.From = static_cast<std::int8_t>(square);
            if ((kings & Bit(square)) != 0) {
                KingMoves(square, jumpFrom, sink);
            } else {
                ManMoves(square, quietSteps, sink);
            }
        }
    }
};

// The side to move is a constant of the walk: each colour's forward directions and crowning
// row become fixed shifts and masks.
template <int kColor, typename Sink>
void WalkTurnsOf(const Position& position, const Rules& rules, Sink& sink) {
    Walker<kColor> w;
    w.rules = rules;
    const Bitboard own = position.Own();
    const Bitboard opp = position.Opponent();
    const Bitboard kings = position.Kings[0] | position.Kings[1];
    w.own = own;
    w.opp = opp;
    w.kings = kings;
    w.EveryPiece(sink);
    for (Bitboard huff = position.Huff; huff != 0;) {
        const int square = PopLowest(huff);
        w.own = own;
        w.opp = opp & ~Bit(square);
        w.kings = kings & ~Bit(square);
        w.turn.Huff = static_cast<std::int8_t>(square);
        const Outcome end = JudgeOf<kColor>(w.own, w.opp, w.kings, rules);
        if (end != Outcome::None) {
            w.turn.From = -1;
            sink(static_cast<const Turn&>(w.turn), end, w.own, w.opp, w.kings);
            continue;
        }
        w.EveryPiece(sink);
    }
}

template <typename Sink> void WalkTurns(const Position& position, const Rules& rules, Sink& sink) {
    if (position.Side == White) {
        WalkTurnsOf<White>(position, rules, sink);
    } else {
        WalkTurnsOf<Black>(position, rules, sink);
    }
}

// The position after a turn that left the board as `own`, `opp`, `kings`.
Position AfterTurn(const Position& position, const Turn& turn, Bitboard own, Bitboard opp,
                   Bitboard kings, bool beginTurn) {
    Position next;
    const int mover = position.Side;
    const int other = OtherColor(mover);
    next.Side = other;
    next.Men[mover - 1] = own & ~kings;
    next.Kings[mover - 1] = own & kings;
    next.Men[other - 1] = opp & ~kings;
    next.Kings[other - 1] = opp & kings;
    // A mover that took fewer pieces than its best chain allowed hands the huff over its
    // pieces that could capture when its turn began; the piece that moved takes its mark along.
    if (turn.Captures < position.ChainBest) {
        Bitboard huff = position.Capturers;
        if ((huff & Bit(turn.From)) != 0) {
            huff = (huff & ~Bit(turn.From)) | Bit(turn.Last());
        }
        next.Huff = huff;
    }
    if (beginTurn) {
        BeginTurn(next);
    }
    assert(next.IsSound());
    return next;
}

// Counting turns without walking them one by one: a step or a king's flight after which no
// capture can follow ends the turn whatever the game judges, so such moves are counted by
// their number; only the moves a capture may follow are walked, on the board as bitboards
// passed by value, with nothing recorded on the way.
template <int kColor> struct Counter {
    static constexpr int color = kColor;
    Rules rules;

    // The turns that end at or after an action that left a piece on `square`: the turn may
    // end right there, or capture on unless the game ended. The judgement is asked only when
    // a capture could follow, which is rare.
    std::uint64_t After(int square, Bitboard own, Bitboard opp, Bitboard kings) const {
        const std::uint64_t more = Captures(square, own, opp, kings);
        if (more != 0 && JudgeOf<kColor>(own, opp, kings, rules) != Outcome::None) {
            return 1;
        }
        return 1 + more;
    }

    // The turns that begin with the king on `square` taking the piece on `over` (the first
    // on its line in direction d), landing on any cell behind it. From every landing the
    // king finds the same pieces ahead and behind on that line (behind, it passes the cells
    // it left empty); only the crossing lines differ. A landing with nothing to take on
    // those ends the turn, counted without a walk.
    std::uint64_t KingCapture(int square, int d, int over, Bitboard own, Bitboard opp,
                              Bitboard kings) const {
        const Bitboard from = Bit(square);
        const Bitboard occupied = own | opp;
        const Bitboard left = opp & ~Bit(over);
        const Bitboard leftKings = (kings & ~Bit(over)) ^ from;
        const Bitboard landings = Flight(d, over, occupied);
        const Bitboard rest = occupied & ~from & ~Bit(over); // the board without the king
        const Bitboard empty = kDark & ~rest;
        const auto canJump = [&](int e, int first) {
            return (engine::Step(Bit(first) & left & kOneStep[e], e) & empty) != 0;
        };
        std::uint64_t n = 0;
        Bitboard walk = landings;
        if (!canJump(d, FirstOnRay(d, kRays.Cells[d][over] & occupied)) &&
            !canJump(3 - d, FirstOnRay(3 - d, kRays.Cells[3 - d][square] & occupied))) {
            // The crossing lines: directions 1 and 2 cross 0 and 3, and the other way round.
            const int e1 = d == 0 || d == 3 ? 1 : 0;
            const int e2 = 3 - e1;
            walk = 0;
            for (Bitboard to = landings; to != 0;) {
                const int landing = PopLowest(to);
                if (canJump(e1, FirstOnRay(e1, kRays.Cells[e1][landing] & rest)) ||
                    canJump(e2, FirstOnRay(e2, kRays.Cells[e2][landing] & rest))) {
                    walk |= Bit(landing);
                } else {
                    ++n;
                }
            }
        }
        for (Bitboard to = walk; to != 0;) {
            const int landing = PopLowest(to);
            n += After(landing, own ^ from ^ Bit(landing), left, leftKings | Bit(landing));
        }
        return n;
    }

    // The turns that go on with a capture by the piece on `square`.
    std::uint64_t Captures(int square, Bitboard own, Bitboard opp, Bitboard kings) const {
        const Bitboard from = Bit(square);
        const Bitboard occupied = own | opp;
        std::uint64_t n = 0;
        if ((kings & from) != 0) {
            for (int d = 0; d < 4; ++d) {
                const int over = FirstOnRay(d, kRays.Cells[d][square] & occupied);
                if ((opp & Bit(over)) == 0) {
                    continue;
                }
                n += KingCapture(square, d, over, own, opp, kings);
            }
            return n;
        }
        for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
            if ((from & kTwoSteps[d]) == 0) {
                continue;
            }
            const int over = square + kShift[d];
            const int landing = over + kShift[d];
            if ((opp & Bit(over)) != 0 && (occupied & Bit(landing)) == 0) {
                n += After(landing, own ^ from ^ Bit(landing), opp ^ Bit(over),
                           (kings & ~Bit(over)) | (Bit(landing) & PromotionRow(color)));
            }
        }
        return n;
    }

    // Every turn that begins with a move on this board (no huff left to make): the men's here,
    // the kings' in KingMoves.
    std::uint64_t Moves(Bitboard own, Bitboard opp, Bitboard kings) const {
        const Bitboard occupied = own | opp;
        const Bitboard empty = kDark & ~occupied;
        const Bitboard men = own & ~kings;
        const Bitboard crown = PromotionRow(color);
        std::uint64_t n = 0;
        // A man's forward jump from the cell it stepped to never lands on the cell it left
        // (that lies behind), so the board before the step decides which steps end the turn.
        const Bitboard quiet = ~crown & ~ManJumpSquares(opp, empty, color);
        for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
            const Bitboard steps = engine::Step(men & kOneStep[d], d) & empty;
            n += static_cast<std::uint64_t>(PopCount(steps & quiet));
            for (Bitboard to = steps & ~quiet; to != 0;) {
                const int square = PopLowest(to);
                n += After(square, own ^ Bit(square - kShift[d]) ^ Bit(square), opp,
                           kings | (Bit(square) & crown));
            }
            for (Bitboard to = engine::Step(engine::Step(men & kTwoSteps[d], d) & opp, d) & empty;
                 to != 0;) {
                const int square = PopLowest(to);
                const int over = square - kShift[d];
                n += After(square, own ^ Bit(over - kShift[d]) ^ Bit(square), opp ^ Bit(over),
                           (kings & ~Bit(over)) | (Bit(square) & crown));
            }
        }
        return (own & kings) == 0 ? n : n + KingMoves(own, opp, kings);
    }

    // Every turn that begins with a king's flight or capture.
    std::uint64_t KingMoves(Bitboard own, Bitboard opp, Bitboard kings) const {
        const Bitboard occupied = own | opp;
        const Bitboard empty = kDark & ~occupied;
        std::uint64_t n = 0;
        // The cells a king could capture from, with every king where it stands. A king that
        // left its cell opens only the line it flew along: flying back it passes its old cell
        // and meets what it would have met from there.
        const Bitboard jumpFrom = KingJumpSquares(opp, empty);
        for (Bitboard pieces = own & kings; pieces != 0;) {
            const int square = PopLowest(pieces);
            const Bitboard from = Bit(square);
            Bitboard flights[4];
            bool jumps[4];
            int firsts[4];
            for (int d = 0; d < 4; ++d) {
                const Bitboard ray = kRays.Cells[d][square];
                const int first = FirstOnRay(d, ray & occupied);
                firsts[d] = first;
                flights[d] = ray & ~(kRays.Cells[d][first] | Bit(first));
                jumps[d] = (engine::Step(Bit(first) & opp & kOneStep[d], d) & empty) != 0;
            }
            for (int d = 0; d < 4; ++d) {
                const Bitboard quietFlights = jumps[3 - d] ? 0 : flights[d] & ~jumpFrom;
                n += static_cast<std::uint64_t>(PopCount(quietFlights));
                for (Bitboard to = flights[d] & ~quietFlights; to != 0;) {
                    const int landing = PopLowest(to);
                    n +=
                        After(landing, own ^ from ^ Bit(landing), opp, kings ^ from ^ Bit(landing));
                }
                if (jumps[d]) {
                    n += KingCapture(square, d, firsts[d], own, opp, kings);
                }
            }
        }
        return n;
    }
};

} // namespace

namespace {

// Stores a turn the walk found, with the board after it and how it ended. The walk hands the
// end beside the turn: written into the walk's turn a byte just before this copy reads it as
// part of a wider word, it made every copy wait for the store.
void Record(Turn& t, const Turn& turn, Outcome end, Bitboard own, Bitboard opp, Bitboard kings) {
    t = turn;
    t.Own = own;
    t.Opp = opp;
    t.Kings = kings;
    t.End = end;
}

struct VectorSink {
    std::vector<Turn>& turns;
    void operator()(const Turn& turn, Outcome end, Bitboard own, Bitboard opp, Bitboard kings) {
        Record(turns.emplace_back(), turn, end, own, opp, kings);
    }
};

} // namespace

struct TurnStackSink {
    TurnStack& stack;
    void operator()(const Turn& turn, Outcome end, Bitboard own, Bitboard opp, Bitboard kings) {
        if (stack.top_ == stack.turns_.size()) {
            Grow(stack);
        }
        Record(stack.turns_[stack.top_++], turn, end, own, opp, kings);
    }
    // Rare (a few crowded king positions, once), so kept out of the line the walk inlines.
    [[gnu::noinline, gnu::cold]] static void Grow(TurnStack& stack) {
        stack.turns_.resize(stack.turns_.size() * 2);
        stack.keys_.resize(stack.turns_.size());
    }
};

void GenerateTurns(const Position& position, const Rules& rules, std::vector<Turn>& turns) {
    turns.clear();
    VectorSink sink{turns};
    WalkTurns(position, rules, sink);
}

namespace {

template <int kColor> std::uint64_t CountTurnsOf(const Position& position, const Rules& rules) {
    const Counter<kColor> counter{rules};
    const Bitboard own = position.Own();
    const Bitboard opp = position.Opponent();
    const Bitboard kings = position.Kings[0] | position.Kings[1];
    std::uint64_t n = counter.Moves(own, opp, kings);
    for (Bitboard huff = position.Huff; huff != 0;) {
        const Bitboard taken = Bit(PopLowest(huff));
        // A huff that ends the game is a turn of its own.
        n += JudgeOf<kColor>(own, opp & ~taken, kings & ~taken, rules) != Outcome::None
                 ? 1
                 : counter.Moves(own, opp & ~taken, kings & ~taken);
    }
    return n;
}

} // namespace

std::uint64_t CountTurns(const Position& position, const Rules& rules) {
    return position.Side == White ? CountTurnsOf<White>(position, rules)
                                  : CountTurnsOf<Black>(position, rules);
}

TurnStack::TurnStack(std::size_t capacity) : turns_(capacity), keys_(capacity) {}

TurnStack::Range TurnStack::Push(const Position& position, const Rules& rules) {
    Range range{top_, top_};
    TurnStackSink sink{*this};
    WalkTurns(position, rules, sink);
    range.End = top_;
    return range;
}

void TurnStack::PickBest(Range range, std::uint32_t from) {
    std::uint32_t best = from;
    for (std::uint32_t i = from + 1; i < range.End; ++i) {
        if (keys_[i] > keys_[best]) {
            best = i;
        }
    }
    if (best != from) {
        std::swap(turns_[best], turns_[from]);
        std::swap(keys_[best], keys_[from]);
    }
}

Position Play(const Position& position, const Turn& turn) {
    return AfterTurn(position, turn, turn.Own, turn.Opp, turn.Kings, true);
}

TurnActions ToActions(const Turn& turn) {
    TurnActions actions;
    const auto cell = [](int square) { return Cell{XOf(square), YOf(square)}; };
    if (turn.Huff >= 0) {
        actions.push_back({ActionKind::Huff, cell(turn.Huff)});
    }
    if (turn.From >= 0) {
        actions.push_back({ActionKind::From, cell(turn.From)});
        for (int i = 0; i < turn.Steps; ++i) {
            actions.push_back({ActionKind::To, cell(turn.To[i])});
        }
    }
    if (turn.End == Outcome::None) {
        actions.push_back({ActionKind::Finish, {}});
    }
    return actions;
}

namespace {

std::uint64_t PerftFrom(const Position& position, const Rules& rules, int depth);

// Perft below a turn, called by the walk as each turn is found: no list is kept.
struct PerftSink {
    const Position& position;
    const Rules& rules;
    int depth; // of the turns after this one
    std::uint64_t total = 0;
    void operator()(const Turn& turn, Outcome end, Bitboard own, Bitboard opp, Bitboard kings) {
        if (end == Outcome::None) {
            // The last turn is only counted: its position needs no huff bookkeeping.
            total += PerftFrom(AfterTurn(position, turn, own, opp, kings, depth > 1), rules, depth);
        }
    }
};

std::uint64_t PerftFrom(const Position& position, const Rules& rules, int depth) {
    if (depth == 1) {
        return CountTurns(position, rules);
    }
    PerftSink sink{position, rules, depth - 1};
    WalkTurns(position, rules, sink);
    return sink.total;
}

} // namespace

std::uint64_t Perft(const Position& position, const Rules& rules, int depth) {
    return depth <= 0 ? 1 : PerftFrom(position, rules, depth);
}

} // namespace pelmo::engine
