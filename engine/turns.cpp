#include "turns.h"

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

// The turn being walked: the board as it stands after the actions so far, and the actions.
struct Walker {
    Bitboard own = 0;
    Bitboard opp = 0;
    Bitboard kings = 0;
    int color = White;
    Rules rules;
    Turn turn;
    // Counting only: the cells a man may step to that end its turn for sure (no capture can
    // follow, no crowning); such a step is one turn, counted without being walked.
    Bitboard quietSteps = 0;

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
        if constexpr (Sink::kBulk) {
            // Counting: the turn may end here whatever the judgement; the judgement only
            // matters when a capture could follow, which is rare, so it is asked only then.
            sink.Add();
            const std::uint64_t counted = sink.count;
            Captures(square, sink);
            if (sink.count != counted && Judge(own, opp, kings, color, rules) != Outcome::None) {
                sink.count = counted;
            }
            return;
        }
        const Outcome end = Judge(own, opp, kings, color, rules);
        turn.End = end;
        sink(static_cast<const Turn&>(turn), own, opp, kings);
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

    template <typename Sink> void Step(int from, int to, Sink& sink) {
        const Bitboard saveOwn = own, saveKings = kings;
        Move(from, to);
        Moved(to, sink);
        --turn.Steps;
        own = saveOwn;
        kings = saveKings;
    }

    // Captures from `square`: every capture when `firstMove` is false; with `firstMove`, the
    // plain moves as well.
    // The king's and the man's branches stay in one piece: split into two functions, the
    // recursion through Moved no longer inlines them and perft runs some 12% more instructions.
    // NOLINTNEXTLINE(readability-function-cognitive-complexity)
    template <typename Sink> void Moves(int square, bool firstMove, Sink& sink) {
        const Bitboard occupied = own | opp;
        if ((kings & Bit(square)) != 0) {
            for (int d = 0; d < 4; ++d) {
                int at = square;
                while ((Bit(at) & kOneStep[d]) != 0 && (occupied & Bit(at + kShift[d])) == 0) {
                    at += kShift[d];
                    if (firstMove) {
                        Step(square, at, sink);
                    }
                }
                if ((Bit(at) & kOneStep[d]) == 0 || (opp & Bit(at + kShift[d])) == 0) {
                    continue;
                }
                const int over = at + kShift[d];
                for (at = over;
                     (Bit(at) & kOneStep[d]) != 0 && (occupied & Bit(at + kShift[d])) == 0;) {
                    at += kShift[d];
                    Capture(square, over, at, sink);
                }
            }
            return;
        }
        for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
            if ((Bit(square) & kOneStep[d]) == 0) {
                continue;
            }
            const int next = square + kShift[d];
            if ((occupied & Bit(next)) == 0) {
                if (firstMove) {
                    if constexpr (Sink::kBulk) {
                        if ((quietSteps & Bit(next)) != 0) {
                            continue; // counted in bulk by EveryPiece
                        }
                    }
                    Step(square, next, sink);
                }
            } else if ((opp & Bit(next)) != 0 && (Bit(square) & kTwoSteps[d]) != 0 &&
                       (occupied & Bit(next + kShift[d])) == 0) {
                Capture(square, next, next + kShift[d], sink);
            }
        }
    }

    template <typename Sink> void Captures(int square, Sink& sink) { Moves(square, false, sink); }

    // Counting: the men's steps that surely end the turn are counted by their number; only
    // the kings and the men with a capture or another step are walked.
    template <typename Sink> Bitboard CountQuietSteps(Sink& sink) {
        const Bitboard empty = kDark & ~(own | opp);
        const Bitboard men = own & ~kings;
        // A man's forward jump from the cell it stepped to never lands on the cell it left
        // (that lies behind), so the board before the step decides.
        quietSteps = kDark & ~PromotionRow(color) & ~ManJumpSquares(opp, empty, color);
        Bitboard walked = own & kings;
        for (int d = FirstForward(color); d < FirstForward(color) + 2; ++d) {
            const int back = 3 - d;
            const Bitboard steps = engine::Step(men & kOneStep[d], d) & empty;
            sink.count += static_cast<std::uint64_t>(std::popcount(steps & quietSteps));
            walked |= engine::Step(steps & ~quietSteps, back);
            const Bitboard jumps =
                engine::Step(engine::Step(men & kTwoSteps[d], d) & opp, d) & empty;
            walked |= engine::Step(engine::Step(jumps, back), back);
        }
        return walked;
    }

    template <typename Sink> void EveryPiece(Sink& sink) {
        Bitboard walked = own;
        if constexpr (Sink::kBulk) {
            walked = CountQuietSteps(sink);
        }
        for (Bitboard pieces = walked; pieces != 0;) {
            const int square = PopLowest(pieces);
            turn.From = static_cast<std::int8_t>(square);
            Moves(square, true, sink);
        }
    }
};

template <typename Sink> void WalkTurns(const Position& position, const Rules& rules, Sink& sink) {
    Walker w;
    w.color = position.Side;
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
        const Outcome end = Judge(w.own, w.opp, w.kings, w.color, rules);
        if (end != Outcome::None) {
            w.turn.From = -1;
            w.turn.End = end;
            sink(static_cast<const Turn&>(w.turn), w.own, w.opp, w.kings);
            continue;
        }
        w.EveryPiece(sink);
    }
}

Position AfterTurn(const Position& position, const Turn& turn, bool beginTurn) {
    Position next;
    const int mover = position.Side;
    const int other = OtherColor(mover);
    next.Side = other;
    next.Men[mover - 1] = turn.Own & ~turn.Kings;
    next.Kings[mover - 1] = turn.Own & turn.Kings;
    next.Men[other - 1] = turn.Opp & ~turn.Kings;
    next.Kings[other - 1] = turn.Opp & turn.Kings;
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
    return next;
}

} // namespace

namespace {

struct VectorSink {
    static constexpr bool kBulk = false;
    std::vector<Turn>& turns;
    void operator()(const Turn& turn, Bitboard own, Bitboard opp, Bitboard kings) {
        Turn& t = turns.emplace_back(turn);
        t.Own = own;
        t.Opp = opp;
        t.Kings = kings;
    }
};

struct CountSink {
    static constexpr bool kBulk = true;
    std::uint64_t count = 0;
    void operator()(const Turn&, Bitboard, Bitboard, Bitboard) { ++count; }
    void Add() { ++count; }
};

} // namespace

struct TurnStackSink {
    static constexpr bool kBulk = false;
    TurnStack& stack;
    void operator()(const Turn& turn, Bitboard own, Bitboard opp, Bitboard kings) {
        if (stack.top_ == stack.turns_.size()) {
            stack.turns_.resize(stack.turns_.size() * 2);
            stack.keys_.resize(stack.turns_.size());
        }
        Turn& t = stack.turns_[stack.top_++];
        t = turn;
        t.Own = own;
        t.Opp = opp;
        t.Kings = kings;
    }
};

void GenerateTurns(const Position& position, const Rules& rules, std::vector<Turn>& turns) {
    turns.clear();
    VectorSink sink{turns};
    WalkTurns(position, rules, sink);
}

std::uint64_t CountTurns(const Position& position, const Rules& rules) {
    CountSink sink;
    WalkTurns(position, rules, sink);
    return sink.count;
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
    return AfterTurn(position, turn, true);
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

std::uint64_t PerftFrom(const Position& position, const Rules& rules, int depth, TurnStack& stack) {
    if (depth == 1) {
        return CountTurns(position, rules);
    }
    const TurnStack::Range turns = stack.Push(position, rules);
    std::uint64_t total = 0;
    for (std::uint32_t i = turns.Begin; i < turns.End; ++i) {
        const Turn& turn = stack[i];
        if (turn.End == Outcome::None) {
            // The last turn is only counted: its position needs no huff bookkeeping.
            total += PerftFrom(AfterTurn(position, turn, depth > 2), rules, depth - 1, stack);
        }
    }
    stack.Pop(turns);
    return total;
}

} // namespace

std::uint64_t Perft(const Position& position, const Rules& rules, int depth) {
    TurnStack stack;
    return depth <= 0 ? 1 : PerftFrom(position, rules, depth, stack);
}

} // namespace pelmo::engine
