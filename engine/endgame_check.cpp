// The endgame database checked against a plain search on random positions it covers.

#include "endgame.h"
#include "endgame_index.h"
#include "search.h"

#include <algorithm>
#include <random>

namespace pelmo::engine {

using namespace endgame;

namespace {

bool LossWithin(const Position& p, const Rules& rules, int turns);

// Whether the side to move can force a win within `turns` turns.
bool WinWithin(const Position& p, const Rules& rules, int turns) {
    if (turns <= 0) {
        return false;
    }
    std::vector<Turn> list;
    GenerateTurns(p, rules, list);
    return std::any_of(list.begin(), list.end(), [&](const Turn& t) {
        return t.End == Outcome::MoverWins ||
               (t.End == Outcome::None && LossWithin(Play(p, t), rules, turns - 1));
    });
}

// Whether every turn of the side to move lets the opponent force a win within `turns` turns.
bool LossWithin(const Position& p, const Rules& rules, int turns) {
    if (turns <= 1) {
        return false; // the side to move has a turn of its own first
    }
    std::vector<Turn> list;
    GenerateTurns(p, rules, list);
    return std::all_of(list.begin(), list.end(), [&](const Turn& t) {
        return t.End == Outcome::None && WinWithin(Play(p, t), rules, turns - 1);
    });
}

// minPieces..maxPieces pieces on distinct cells, each side at least one; nothing when two
// fell on one cell.
std::optional<Position> PlacePieces(std::mt19937_64& rng, int minPieces, int maxPieces) {
    const int pieces = std::uniform_int_distribution<int>(minPieces, maxPieces)(rng);
    const int black = std::uniform_int_distribution<int>(1, pieces - 1)(rng);
    Position p;
    Bitboard used = 0;
    for (int n = 0; n < pieces; ++n) {
        const int color = n < black ? Black : White;
        const bool king = std::bernoulli_distribution(0.5)(rng);
        const Squares& s = kGroups[(color == Black ? 0 : 2) + (king ? 1 : 0)];
        const int square = s.Square[std::uniform_int_distribution<int>(0, s.Count - 1)(rng)];
        if ((used & Bit(square)) != 0) {
            return std::nullopt;
        }
        used |= Bit(square);
        (king ? p.Kings : p.Men)[color - 1] |= Bit(square);
    }
    return p;
}

// A position between turns the database covers, a quarter of them with a huff on offer.
std::optional<Position> RandomPosition(std::mt19937_64& rng, int minPieces, int maxPieces) {
    std::optional<Position> p = PlacePieces(rng, minPieces, maxPieces);
    if (!p) {
        return std::nullopt;
    }
    p->Side = std::bernoulli_distribution(0.5)(rng) ? White : Black;
    const Bitboard kings = p->Kings[0] | p->Kings[1];
    if (!HasMove(p->Own(), p->Opponent(), kings, p->Side) ||
        !HasMove(p->Opponent(), p->Own(), kings, OtherColor(p->Side))) {
        return std::nullopt;
    }
    BeginTurn(*p);
    if (std::bernoulli_distribution(0.25)(rng)) {
        for (Bitboard b = p->Opponent(); b != 0;) {
            const Bitboard piece = Bit(PopLowest(b));
            p->Huff |= std::bernoulli_distribution(0.5)(rng) ? piece : 0;
        }
    }
    return p;
}

std::string Describe(const Position& p, const EndgameValue& v) {
    std::string text = p.Side == White ? "White to move:" : "Black to move:";
    const char* names[] = {"bm", "bk", "wm", "wk"};
    const std::array<Bitboard, 4> groups = GroupsOf(p);
    for (int g = 0; g < 4; ++g) {
        for (Bitboard b = groups[g]; b != 0;) {
            const int square = PopLowest(b);
            text += std::string(" ") + names[g] + "(" + std::to_string(XOf(square)) + "," +
                    std::to_string(YOf(square)) + ")";
        }
    }
    if (p.Huff != 0) {
        text += " huff offered";
    }
    const char* results[] = {"draw", "win", "loss"};
    return text + "; database: " + results[static_cast<int>(v.Outcome)] + " in " +
           std::to_string(v.Turns);
}

// Whether the plain search agrees with the database's value within `depth` turns.
bool Agrees(const Position& p, const Rules& rules, const EndgameValue& v, int depth) {
    using R = EndgameValue::Result;
    if (v.Outcome != R::Draw && v.Turns <= depth) {
        const auto within = v.Outcome == R::Win ? WinWithin : LossWithin;
        return within(p, rules, v.Turns) && !within(p, rules, v.Turns - 1) &&
               (v.Outcome == R::Win || !WinWithin(p, rules, depth));
    }
    return !WinWithin(p, rules, depth) && !LossWithin(p, rules, depth);
}

// One position checked: counted, and described when it is the first that disagreed.
void Tally(EndgameCheck& check, const Position& p, const EndgameValue& v, const Rules& rules,
           int depth) {
    ++check.Checked;
    if (v.Outcome != EndgameValue::Result::Draw && v.Turns <= depth) {
        ++check.Decided;
    }
    if (!Agrees(p, rules, v, depth) && check.Mismatches++ == 0) {
        check.FirstMismatch = Describe(p, v);
    }
}

// Whether the turn keeps the value `v` of the position it is played from: a win in d turns
// leaves the opponent lost in d - 1 (or ends the game won), a loss in d leaves it a win in
// d - 1, a draw stays one.
bool KeepsValue(const EndgameDatabase& db, const Position& p, const Turn& t,
                const EndgameValue& v) {
    using R = EndgameValue::Result;
    if (t.End != Outcome::None) {
        return t.End == Outcome::MoverWins ? v == EndgameValue{R::Win, 1} : v.Outcome == R::Draw;
    }
    const std::optional<EndgameValue> next = db.Probe(Play(p, t));
    if (!next) {
        return false;
    }
    switch (v.Outcome) {
    case R::Win:
        return *next == EndgameValue{R::Loss, v.Turns - 1};
    case R::Loss:
        return *next == EndgameValue{R::Win, v.Turns - 1};
    default:
        return next->Outcome == R::Draw;
    }
}

// The search's turn from a position the database holds, as it plays it.
void TallyPlay(EndgameCheck& check, Searcher& searcher, const EndgameDatabase& db,
               const Position& p, const EndgameValue& v) {
    const SearchResult r = searcher.Search(p, db.GameRules(), {});
    if (!KeepsValue(db, p, r.Best, v) && check.Misplayed++ == 0) {
        check.FirstMisplayed = Describe(p, v);
    }
}

} // namespace

EndgameCheck VerifyEndgameDatabase(const EndgameDatabase& db, int positions, int depth,
                                   std::uint64_t seed, int pieces) {
    EndgameCheck check;
    if (pieces > db.MaxPieces()) {
        return check;
    }
    std::mt19937_64 rng(seed);
    Searcher searcher(12);
    searcher.SetEndgameDatabase(&db);
    const int fewest = pieces > 0 ? pieces : 2;
    const int most = pieces > 0 ? pieces : db.MaxPieces();
    while (check.Checked < static_cast<std::uint64_t>(positions)) {
        const std::optional<Position> p = RandomPosition(rng, fewest, most);
        // Nothing either for a material of five pieces the database leaves out.
        const std::optional<EndgameValue> value = p ? db.Probe(*p) : std::nullopt;
        if (value) {
            Tally(check, *p, *value, db.GameRules(), depth);
            TallyPlay(check, searcher, db, *p, *value);
        }
    }
    return check;
}

} // namespace pelmo::engine
