#include "search.h"

#include "core/translatable.h"
#include "eval_weights.h"
#include "evaluation.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <random>

namespace pelmo::engine {

namespace {

constexpr int kInfinity = 32000;
constexpr int kMaxPly = 128;
constexpr int kMaxQuiescence = 12;

constexpr int kManValue = 100;
constexpr int kKingValue = 400;

using enum TranspositionTable::Bound;

// Zobrist keys from a fixed generator, so that hashes (and with them the search) are the
// same on every run.
struct Keys {
    std::uint64_t Piece[4][64]; // black man, white man, black king, white king
    std::uint64_t Huff[64];
    std::uint64_t WhiteToMove;
};

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr Keys MakeKeys() {
    Keys keys{};
    std::uint64_t state = 0x5045'4C4D'4F00'0001ull;
    for (auto& kind : keys.Piece) {
        for (auto& key : kind) {
            key = SplitMix(state);
        }
    }
    for (auto& key : keys.Huff) {
        key = SplitMix(state);
    }
    keys.WhiteToMove = SplitMix(state);
    return keys;
}
constexpr Keys kKeys = MakeKeys();

std::uint64_t HashBits(Bitboard b, const std::uint64_t* keys) {
    std::uint64_t h = 0;
    while (b != 0) {
        h ^= keys[PopLowest(b)];
    }
    return h;
}

// The most valuable piece among `pieces`: what a huff over them would take.
int BestValue(const Position& p, Bitboard pieces) {
    if (pieces == 0) {
        return 0;
    }
    return (pieces & (p.Kings[0] | p.Kings[1])) != 0 ? kKingValue : kManValue;
}

int HuffSquare(const Position& p) {
    const Bitboard kings = p.Huff & (p.Kings[0] | p.Kings[1]);
    return std::countr_zero(kings != 0 ? kings : p.Huff);
}

// Adds up the weights of the evaluation's terms.
struct WeightSum {
    int Score = 0;
    void Add(int t, int times) { Score += kEvalWeights[t] * times; }
    void AddFraction(int t, int numerator, int denominator) {
        Score += kEvalWeights[t] * numerator / denominator;
    }
};

// Late-turn reductions: from this depth on, from this many turns into the list (more in a
// principal variation node), by two turns from the second depth and count.
constexpr int kReduceFrom = 3;
constexpr std::uint32_t kLateTurn = 3;
constexpr std::uint32_t kLateTurnPv = 5;
constexpr int kReduceMoreFrom = 6;
constexpr std::uint32_t kVeryLateTurn = 8;
// The ordering key of the second killer; quiet turns below it have only their history.
constexpr std::int32_t kKillerKey = 300'000;

bool Quiet(const Turn& t) {
    return t.Captures == 0 && t.Huff < 0 && t.End == Outcome::None;
}

// Quiescence looks at captures only, and of the huffs only at the one over `huffSquare`,
// which takes the best piece on offer.
bool QuietForQuiescence(const Turn& t, int huffSquare) {
    return (t.Captures == 0 && t.End == Outcome::None) || (t.Huff >= 0 && t.Huff != huffSquare);
}

// TurnStack::PickBest with the best key kept at hand: the same turn moves to `from`.
inline void PickBest(TurnStack& stack, TurnStack::Range range, std::uint32_t from) {
    std::uint32_t best = from;
    std::int32_t bestKey = stack.Key(from);
    for (std::uint32_t i = from + 1; i < range.End; ++i) {
        const std::int32_t key = stack.Key(i);
        if (key > bestKey) {
            best = i;
            bestKey = key;
        }
    }
    if (best != from) {
        std::swap(stack[best], stack[from]);
        std::swap(stack.Key(best), stack.Key(from));
    }
}

int TerminalScore(const Turn& t, int ply) {
    return t.End == Outcome::MoverWins ? kWinScore - ply - 1 : 0;
}

int ToTable(int score, int ply) {
    return score > kWinBound ? score + ply : score < -kWinBound ? score - ply : score;
}
int FromTable(int score, int ply) {
    return score > kWinBound ? score - ply : score < -kWinBound ? score + ply : score;
}

// Whether a score stored with `bound` settles a node searched with the window (alpha, beta).
bool Settles(int bound, int score, int alpha, int beta) {
    return bound == kExact || (bound == kLower && score >= beta) ||
           (bound == kUpper && score <= alpha);
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every level is bounded by depth or nodes, never by the clock: the same position and seed
// give the same turn on a busy machine as on an idle one.
const Level kLevels[kLevelCount] = {
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Začiatočník"),
     {.MaxDepth = 1, .MaxNodes = 0, .TimeMs = kSafetyTimeMs, .Noise = 250}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Mierne pokročilý"),
     {.MaxDepth = 2, .MaxNodes = 0, .TimeMs = kSafetyTimeMs, .Noise = 60}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Pokročilý"),
     {.MaxDepth = 4, .MaxNodes = 0, .TimeMs = kSafetyTimeMs, .Noise = 15}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Majster"),
     {.MaxDepth = 64, .MaxNodes = 10'000, .TimeMs = kSafetyTimeMs, .Noise = 0}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Veľmajster"),
     {.MaxDepth = 64, .MaxNodes = 400'000, .TimeMs = kSafetyTimeMs, .Noise = 0}},
};

} // namespace

const Level& LevelInfo(int level) {
    return kLevels[std::clamp(level, 1, kLevelCount) - 1];
}

namespace {

// The hash of the pieces and the side to move, without the huff: it picks the table's bucket,
// so that a child's bucket is known from its parent's and the turn before the child is made.
std::uint64_t PieceHash(const Position& p) {
    std::uint64_t h = HashBits(p.Men[0], kKeys.Piece[0]) ^ HashBits(p.Men[1], kKeys.Piece[1]) ^
                      HashBits(p.Kings[0], kKeys.Piece[2]) ^ HashBits(p.Kings[1], kKeys.Piece[3]);
    return p.Side == White ? h ^ kKeys.WhiteToMove : h;
}

// The piece hash after `t`, from the cells the turn changed.
std::uint64_t ChildPieceHash(std::uint64_t pieces, const Position& p, const Turn& t) {
    const int mover = p.Side;
    const int other = OtherColor(mover);
    return pieces ^ kKeys.WhiteToMove ^
           HashBits(p.Men[mover - 1] ^ (t.Own & ~t.Kings), kKeys.Piece[mover - 1]) ^
           HashBits(p.Kings[mover - 1] ^ (t.Own & t.Kings), kKeys.Piece[mover + 1]) ^
           HashBits(p.Men[other - 1] ^ (t.Opp & ~t.Kings), kKeys.Piece[other - 1]) ^
           HashBits(p.Kings[other - 1] ^ (t.Opp & t.Kings), kKeys.Piece[other + 1]);
}

std::uint64_t FullHash(std::uint64_t pieces, const Position& p) {
    return p.Huff == 0 ? pieces : pieces ^ HashBits(p.Huff, kKeys.Huff);
}

} // namespace

std::uint64_t Hash(const Position& p) {
    return FullHash(PieceHash(p), p);
}

int Searcher::Evaluate(const Position& p) {
    WeightSum sum;
    VisitTerms(p, sum);
    int score = sum.Score;
    // The huff in hand takes the opponent's best piece on offer.
    score += BestValue(p, p.Huff) * 4 / 5;
    // A capture left untaken hands the opponent a huff over the capturers.
    if (p.ChainBest > 0) {
        score -= BestValue(p, p.Capturers) * 3 / 4;
    }
    return score;
}

Searcher::Searcher(int tableBits)
    : table_(tableBits), pv_(std::size_t{kMaxPly} * kMaxPly), pvLength_(kMaxPly + 1),
      killers_(kMaxPly + 1) {}

void Searcher::Clear() {
    table_.Clear();
    for (auto& row : history_) {
        row.fill(0);
    }
}

bool Searcher::OutOfTime() {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        return true;
    }
    if (limits_.MaxNodes != 0 && nodes_ >= limits_.MaxNodes) {
        return true;
    }
    return limits_.TimeMs != 0 && NowMs() >= deadline_;
}

// Ordering keys (the table's turn is tried before): winning turns, captures by length, huffs,
// the killers, and quiet turns by their history.
void Searcher::ScoreTurns(TurnStack::Range turns, int ply) {
    const std::uint32_t killer0 = killers_[ply][0];
    const std::uint32_t killer1 = killers_[ply][1];
    for (std::uint32_t i = turns.Begin; i < turns.End; ++i) {
        const Turn& t = stack_[i];
        std::int32_t key;
        if (t.End == Outcome::MoverWins) {
            key = 1 << 29;
        } else if (!Quiet(t)) {
            key = 1'000'000 * t.Captures + (t.Huff >= 0 ? 500'000 : 0);
        } else {
            const std::uint32_t turnKey = TurnKey(t);
            key = turnKey == killer0   ? 400'000
                  : turnKey == killer1 ? kKillerKey
                                       : std::min(history_[t.From][t.Last()], 200'000);
        }
        stack_.Key(i) = key;
    }
}

std::optional<int> Searcher::EndgameScore(const Position& p, int ply) const {
    if (endgame_ == nullptr || std::popcount(p.Occupied()) > endgame_->MaxPieces() ||
        !endgame_->Covers(p, rules_)) {
        return std::nullopt;
    }
    const EndgameValue v = *endgame_->Probe(p);
    switch (v.Outcome) {
    case EndgameValue::Result::Win:
        return kWinScore - ply - v.Turns;
    case EndgameValue::Result::Loss:
        return -(kWinScore - ply - v.Turns);
    default:
        return 0;
    }
}

std::size_t Searcher::DatabaseChoice(const Position& p, const std::vector<Turn>& turns,
                                     int& score) const {
    // Each turn's score one turn on; the first best in the generator's order on ties.
    std::size_t best = 0;
    score = -kInfinity;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const Turn& t = turns[i];
        const int s = t.End != Outcome::None ? TerminalScore(t, 0) : -*EndgameScore(Play(p, t), 1);
        if (s > score) {
            score = s;
            best = i;
        }
    }
    return best;
}

bool Searcher::SearchFromDatabase(const Position& position, const std::vector<Turn>& root,
                                  SearchResult& result) const {
    if (!EndgameScore(position, 0)) {
        return false;
    }
    result.Best = root[DatabaseChoice(position, root, result.Score)];
    result.Solved = true;
    // The line the database expects, turn by turn, while the game goes on.
    result.Pv.assign(1, result.Best);
    Position p = position;
    std::vector<Turn> turns;
    for (Turn t = result.Best; t.End == Outcome::None && result.Pv.size() < 40;) {
        p = Play(p, t);
        GenerateTurns(p, rules_, turns);
        int replyScore = 0;
        t = turns[DatabaseChoice(p, turns, replyScore)];
        result.Pv.push_back(t);
    }
    Tell(result);
    return true;
}

void Searcher::Tell(SearchResult& result) const {
    if (report_) {
        result.Nodes = nodes_;
        report_(result);
    }
}

bool Searcher::CountNode() {
    ++nodes_;
    if ((nodes_ & 255) == 0 && OutOfTime()) {
        aborted_ = true;
    }
    return aborted_;
}

int Searcher::Quiescence(const Position& p, int ply, int qdepth, int alpha, int beta) {
    pvLength_[ply] = ply;
    if (CountNode()) {
        return 0;
    }
    if (const std::optional<int> known = KnownScore(p, ply)) {
        return *known;
    }
    horizon_ = true;
    const int standPat = Evaluate(p);
    if (ply >= kMaxPly - 1 || qdepth >= kMaxQuiescence || p.ChainBest == 0 || standPat >= beta) {
        return standPat;
    }
    alpha = std::max(alpha, standPat);
    const int huff = p.Huff != 0 ? HuffSquare(p) : -1;
    const TurnStack::Range turns = stack_.Filter(
        stack_.Push(p, rules_), [huff](const Turn& t) { return !QuietForQuiescence(t, huff); });
    ScoreTurns(turns, ply);
    int best = standPat;
    for (std::uint32_t n = turns.Begin; n < turns.End; ++n) {
        PickBest(stack_, turns, n);
        const Turn t = stack_[n];
        const int score = t.End != Outcome::None
                              ? TerminalScore(t, ply)
                              : -Quiescence(Play(p, t), ply + 1, qdepth + 1, -beta, -alpha);
        if (aborted_) {
            break;
        }
        best = std::max(best, score);
        alpha = std::max(alpha, score);
        if (alpha >= beta) {
            break;
        }
    }
    stack_.Pop(turns);
    return aborted_ ? 0 : best;
}

void Searcher::RememberCutoff(const Turn& t, int ply, int depth) {
    // Captures and huffs are ordered first anyway; a quiet turn that refuted the opponent's
    // choice is tried early in the sibling positions too.
    if (!Quiet(t)) {
        return;
    }
    const std::uint32_t key = TurnKey(t);
    if (killers_[ply][0] != key) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = key;
    }
    history_[t.From][t.Last()] += depth * depth;
}

void Searcher::UpdatePv(int ply, const Turn& turn) {
    Turn* line = &pv_[std::size_t{static_cast<std::size_t>(ply)} * kMaxPly];
    line[ply] = turn;
    const int childLength = pvLength_[ply + 1];
    const Turn* child = &pv_[std::size_t{static_cast<std::size_t>(ply + 1)} * kMaxPly];
    for (int n = ply + 1; n < childLength; ++n) {
        line[n] = child[n];
    }
    pvLength_[ply] = std::max(childLength, ply + 1);
}

// The alpha-beta loop is kept in one piece: its window updates and cutoffs read best where
// they happen, and the child searches recurse into Pvs, so a helper around them is not
// inlined and costs the search time.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
int Searcher::Pvs(const Position& p, std::uint64_t pieces, int depth, int ply, int alpha,
                  int beta) {
    if (depth <= 0 || ply >= kMaxPly - 1) {
        return Quiescence(p, ply, 0, alpha, beta);
    }
    pvLength_[ply] = ply;
    if (CountNode()) {
        return 0;
    }
    if (const std::optional<int> known = KnownScore(p, ply)) {
        return *known;
    }
    const bool pvNode = beta - alpha > 1;
    assert(FullHash(pieces, p) == Hash(p));
    const std::uint64_t key = FullHash(pieces, p);
    std::uint32_t ttMove = 0;
    if (const TranspositionTable::Entry* entry = table_.Probe(pieces, key)) {
        ttMove = entry->Move;
        // The principal variation is followed to its end, so only the other nodes take a
        // stored score.
        if (!pvNode && entry->Depth >= depth) {
            const int score = FromTable(entry->Score, ply);
            if (Settles(entry->BoundOf(), score, alpha, beta)) {
                // A stored score that is no game's end came from a search cut short.
                horizon_ = horizon_ || (score <= kWinBound && score >= -kWinBound);
                return score;
            }
        }
    }
    const TurnStack::Range turns = stack_.Push(p, rules_);
    if (turns.Size() == 0) {
        stack_.Pop(turns);
        return 0; // not reached: a side without a move has ended the game already
    }
    // The table's turn goes first, and is often enough: the others are scored only once it
    // has not cut the node off.
    bool scored = true;
    if (ttMove != 0) {
        for (std::uint32_t i = turns.Begin; i < turns.End; ++i) {
            if (TurnKey(stack_[i]) == ttMove) {
                std::swap(stack_[i], stack_[turns.Begin]);
                scored = false;
                break;
            }
        }
    }
    if (scored) {
        ScoreTurns(turns, ply);
    }
    const int alphaIn = alpha;
    int best = -kInfinity;
    std::uint32_t bestMove = 0;
    for (std::uint32_t n = turns.Begin; n < turns.End; ++n) {
        if (!scored && n > turns.Begin) {
            ScoreTurns({n, turns.End}, ply);
            scored = true;
        }
        if (scored) {
            PickBest(stack_, turns, n);
        }
        // A copy: the lists of deeper plies may move the buffer.
        const Turn t = stack_[n];
        int score;
        if (t.End != Outcome::None) {
            score = TerminalScore(t, ply);
            pvLength_[ply + 1] = ply + 1;
        } else {
            // The child's bucket is fetched from memory while the turn is played; a child
            // left to the quiescence search has no use for it.
            std::uint64_t childPieces = 0;
            if (depth > 1) {
                childPieces = ChildPieceHash(pieces, p, t);
                table_.Prefetch(childPieces);
            }
            const Position child = Play(p, t);
            const std::uint32_t index = n - turns.Begin;
            if (index == 0) {
                score = -Pvs(child, childPieces, depth - 1, ply + 1, -beta, -alpha);
            } else {
                // Late quiet turns that offer the opponent no capture are searched a turn
                // or two shallower first, and in full only when they look good.
                int reduction = 0;
                if (depth >= kReduceFrom && index >= (pvNode ? kLateTurnPv : kLateTurn) &&
                    stack_.Key(n) < kKillerKey && Quiet(t) && child.ChainBest == 0) {
                    reduction = depth >= kReduceMoreFrom && index >= kVeryLateTurn ? 2 : 1;
                }
                score =
                    -Pvs(child, childPieces, depth - 1 - reduction, ply + 1, -alpha - 1, -alpha);
                if (reduction > 0 && score > alpha && !aborted_) {
                    score = -Pvs(child, childPieces, depth - 1, ply + 1, -alpha - 1, -alpha);
                }
                if (score > alpha && score < beta && !aborted_) {
                    score = -Pvs(child, childPieces, depth - 1, ply + 1, -beta, -alpha);
                }
            }
        }
        if (aborted_) {
            stack_.Pop(turns);
            return 0;
        }
        if (score > best) {
            best = score;
            bestMove = TurnKey(t);
            if (score > alpha) {
                alpha = score;
                UpdatePv(ply, t);
                if (alpha >= beta) {
                    RememberCutoff(t, ply, depth);
                    break;
                }
            }
        }
    }
    stack_.Pop(turns);
    table_.Save(pieces, key, ToTable(best, ply), depth,
                best >= beta     ? kLower
                : best > alphaIn ? kExact
                                 : kUpper,
                bestMove);
    return best;
}

void Searcher::Reset(const Rules& rules, const SearchLimits& limits,
                     const std::atomic<bool>* stop) {
    // What was learnt under the other end-of-game rule does not hold under this one.
    if (rulesKnown_ && rules.NoMoveIsDraw != rules_.NoMoveIsDraw) {
        Clear();
    }
    rulesKnown_ = true;
    rules_ = rules;
    limits_ = limits;
    stop_ = stop;
    nodes_ = 0;
    aborted_ = false;
    deadline_ = NowMs() + limits.TimeMs;
    table_.NewSearch();
    for (auto& k : killers_) {
        k = {0, 0};
    }
    // The history of earlier searches still orders well, but this search's own counts more.
    for (auto& row : history_) {
        for (int& h : row) {
            h /= 4;
        }
    }
}

int Searcher::RootScore(const Position& child, int depth, bool first, int alpha) {
    const std::uint64_t pieces = PieceHash(child);
    // With noise, every root turn needs its exact score.
    if (first || limits_.Noise > 0) {
        return -Pvs(child, pieces, depth - 1, 1, -kInfinity,
                    limits_.Noise > 0 ? kInfinity : -alpha);
    }
    const int score = -Pvs(child, pieces, depth - 1, 1, -alpha - 1, -alpha);
    if (score > alpha && !aborted_) {
        return -Pvs(child, pieces, depth - 1, 1, -kInfinity, -alpha);
    }
    return score;
}

Searcher::RootIteration Searcher::SearchRoot(const Position& position,
                                             const std::vector<Turn>& root,
                                             const std::vector<int>& order, int depth) {
    RootIteration iteration{
        -kInfinity, order[0], false, std::vector<int>(root.size(), -kInfinity), {}};
    for (size_t n = 0; n < order.size(); ++n) {
        const int index = order[n];
        const Turn& t = root[index];
        pvLength_[1] = 1;
        const int score = t.End != Outcome::None
                              ? TerminalScore(t, 0)
                              : RootScore(Play(position, t), depth, n == 0, iteration.Alpha);
        if (aborted_) {
            break;
        }
        iteration.FirstDone = true;
        iteration.Scores[index] = score;
        if (score > iteration.Alpha) {
            iteration.Alpha = score;
            iteration.BestIndex = index;
            iteration.Pv.assign(1, t);
            const Turn* line = &pv_[kMaxPly];
            iteration.Pv.insert(iteration.Pv.end(), line + 1, line + std::max(1, pvLength_[1]));
        }
    }
    return iteration;
}

namespace {

// Noise: a turn drawn from those whose scores lie within `noise` of the best.
void PickWithNoise(const std::vector<Turn>& root, const std::vector<int>& scores, int noise,
                   std::uint64_t seed, SearchResult& result) {
    std::mt19937_64 rng(seed);
    const int best = *std::max_element(scores.begin(), scores.end());
    std::vector<int> close;
    for (size_t i = 0; i < root.size(); ++i) {
        // Never a blunder into a lost game, whatever the noise.
        if (scores[i] >= best - noise && scores[i] > -kWinBound) {
            close.push_back(static_cast<int>(i));
        }
    }
    if (!close.empty()) {
        const int pick = close[std::uniform_int_distribution<size_t>(0, close.size() - 1)(rng)];
        if (!(root[pick] == result.Best)) {
            result.Pv.assign(1, root[pick]);
        }
        result.Best = root[pick];
        result.Score = scores[pick];
    }
}

std::int32_t RootKey(const Turn& t, std::uint32_t ttMove) {
    if (ttMove != 0 && TurnKey(t) == ttMove) {
        return 1 << 30;
    }
    if (t.End == Outcome::MoverWins) {
        return 1 << 29;
    }
    return Quiet(t) ? 0 : 1'000'000 * t.Captures + (t.Huff >= 0 ? 500'000 : 0);
}

// The first ordering of the root: the table's turn, then captures and wins first, as inside
// the tree; later iterations sort by the scores found.
std::vector<int> FirstOrder(const std::vector<Turn>& root, std::uint32_t ttMove) {
    std::vector<int> order(root.size());
    std::vector<std::int32_t> keys(root.size());
    for (size_t i = 0; i < root.size(); ++i) {
        order[i] = static_cast<int>(i);
        keys[i] = RootKey(root[i], ttMove);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] > keys[b]; });
    return order;
}

} // namespace

SearchResult Searcher::Search(const Position& position, const Rules& rules,
                              const SearchLimits& limits, std::uint64_t seed,
                              const std::atomic<bool>* stop) {
    Reset(rules, limits, stop);
    SearchResult result;
    std::vector<Turn> root;
    GenerateTurns(position, rules, root);
    if (root.empty()) {
        return result;
    }
    result.HasTurn = true;
    result.Best = root[0];
    result.Pv.assign(1, root[0]);
    if (root.size() == 1 || SearchFromDatabase(position, root, result)) {
        return result;
    }

    const std::uint64_t rootPieces = PieceHash(position);
    const std::uint64_t rootKey = FullHash(rootPieces, position);
    const TranspositionTable::Entry* entry = table_.Probe(rootPieces, rootKey);
    std::vector<int> order = FirstOrder(root, entry != nullptr ? entry->Move : 0);
    std::vector<int> completedScores;
    for (int depth = 1; depth <= std::max(1, limits.MaxDepth); ++depth) {
        horizon_ = false;
        RootIteration iteration = SearchRoot(position, root, order, depth);
        if (aborted_) {
            // The first turn, the last iteration's best, was searched to the end: any turn
            // that beat it did so with an exact score, so the part searched still improves
            // on the last complete iteration.
            if (iteration.FirstDone) {
                result.Best = root[iteration.BestIndex];
                result.Score = iteration.Alpha;
                result.Pv = std::move(iteration.Pv);
            }
            break;
        }
        completedScores = iteration.Scores;
        result.Best = root[iteration.BestIndex];
        result.Score = iteration.Alpha;
        result.Depth = depth;
        result.Pv = std::move(iteration.Pv);
        Tell(result);
        table_.Save(rootPieces, rootKey, ToTable(iteration.Alpha, 0), depth, kExact,
                    TurnKey(result.Best));
        // The next iteration starts with this one's best, then by score.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return iteration.Scores[a] > iteration.Scores[b]; });
        if (iteration.Alpha > kWinBound || iteration.Alpha < -kWinBound || !horizon_) {
            // A forced end found, or every line ran to the game's end: deeper search changes
            // nothing.
            result.Solved = !horizon_;
            break;
        }
    }
    result.Nodes = nodes_;
    if (limits.Noise > 0 && !completedScores.empty()) {
        PickWithNoise(root, completedScores, limits.Noise, seed, result);
    }
    return result;
}

} // namespace pelmo::engine
