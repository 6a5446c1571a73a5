#include "search.h"

#include "core/translatable.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace pelmo::engine {

namespace {

constexpr int kInfinity = 32000;
constexpr int kMaxPly = 128;
constexpr int kMaxQuiescence = 12;

constexpr int kManValue = 100;
constexpr int kKingValue = 280;

enum Bound : std::uint8_t { kExact = 1, kLower = 2, kUpper = 3 };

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

// Advancement of a man by the rows it has come forward (0..6).
constexpr int kAdvance[7] = {0, 1, 3, 6, 10, 15, 22};
constexpr Bitboard kEdges = RowMask(0) | RowMask(7) | 0x0101010101010101ull | 0x8080808080808080ull;

int SideScore(const Position& p, int color) {
    const Bitboard men = p.Men[color - 1];
    const Bitboard kings = p.Kings[color - 1];
    const Bitboard opponentMen = p.Men[OtherColor(color) - 1];
    const Bitboard empty = kDark & ~p.Occupied();
    int score = kManValue * std::popcount(men) + kKingValue * std::popcount(kings);
    for (Bitboard b = men; b != 0;) {
        const int square = PopLowest(b);
        score += kAdvance[color == Black ? YOf(square) : 7 - YOf(square)];
    }
    // Men kept on the home row bar the opponent's men from crowning there.
    if (opponentMen != 0) {
        score += 6 * std::popcount(men & RowMask(color == Black ? 0 : 7));
    }
    // A king on the edge cannot be jumped.
    score += 8 * std::popcount(kings & kEdges);
    // Mobility: the plain steps at hand.
    const int forward = color == Black ? 0 : 2;
    int steps = 0;
    for (int d = 0; d < 4; ++d) {
        const Bitboard movers = (d == forward || d == forward + 1) ? (men | kings) : kings;
        steps += std::popcount(Step(movers & kOneStep[d], d) & empty);
    }
    return score + 2 * steps;
}

std::uint32_t Signature(const Turn& t) {
    return static_cast<std::uint32_t>(t.From & 0xFF) |
           (static_cast<std::uint32_t>(t.Last() & 0xFF) << 8) |
           (static_cast<std::uint32_t>((t.Huff + 1) & 0xFF) << 16) |
           (static_cast<std::uint32_t>(t.Steps) << 24);
}

bool Quiet(const Turn& t) {
    return t.Captures == 0 && t.Huff < 0 && t.End == Outcome::None;
}

// Quiescence looks at captures only, and of the huffs only at the one over `huffSquare`,
// which takes the best piece on offer.
bool QuietForQuiescence(const Turn& t, int huffSquare) {
    return (t.Captures == 0 && t.End == Outcome::None) || (t.Huff >= 0 && t.Huff != huffSquare);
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
bool Settles(std::uint8_t bound, int score, int alpha, int beta) {
    return bound == kExact || (bound == kLower && score >= beta) ||
           (bound == kUpper && score <= alpha);
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const Level kLevels[kLevelCount] = {
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Začiatočník"),
     {.MaxDepth = 1, .MaxNodes = 0, .TimeMs = 1000, .Noise = 250}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Mierne pokročilý"),
     {.MaxDepth = 2, .MaxNodes = 0, .TimeMs = 1000, .Noise = 60}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Pokročilý"),
     {.MaxDepth = 4, .MaxNodes = 0, .TimeMs = 1000, .Noise = 15}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Majster"),
     {.MaxDepth = 64, .MaxNodes = 10'000, .TimeMs = 1000, .Noise = 0}},
    {PELMO_TRANSLATE_NOOP("ComputerPlayer", "Veľmajster"),
     {.MaxDepth = 64, .MaxNodes = 400'000, .TimeMs = 1000, .Noise = 0}},
};

} // namespace

const Level& LevelInfo(int level) {
    return kLevels[std::clamp(level, 1, kLevelCount) - 1];
}

std::uint64_t Hash(const Position& p) {
    std::uint64_t h = HashBits(p.Men[0], kKeys.Piece[0]) ^ HashBits(p.Men[1], kKeys.Piece[1]) ^
                      HashBits(p.Kings[0], kKeys.Piece[2]) ^ HashBits(p.Kings[1], kKeys.Piece[3]) ^
                      HashBits(p.Huff, kKeys.Huff);
    return p.Side == White ? h ^ kKeys.WhiteToMove : h;
}

int Searcher::Evaluate(const Position& p) {
    int score = SideScore(p, p.Side) - SideScore(p, OtherColor(p.Side));
    // The huff in hand takes the opponent's best piece on offer.
    score += BestValue(p, p.Huff) * 4 / 5;
    // A capture left untaken hands the opponent a huff over the capturers.
    if (p.ChainBest > 0) {
        score -= BestValue(p, p.Capturers) * 3 / 4;
    }
    return score + 5; // the move in hand
}

Searcher::Searcher(int tableBits)
    : table_(std::size_t{1} << tableBits), mask_((std::uint64_t{1} << tableBits) - 1),
      turnStack_(kMaxPly + 1), orderStack_(kMaxPly + 1), killers_(kMaxPly + 1) {}

bool Searcher::OutOfTime() {
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
        return true;
    }
    if (limits_.MaxNodes != 0 && nodes_ >= limits_.MaxNodes) {
        return true;
    }
    return limits_.TimeMs != 0 && NowMs() >= deadline_;
}

void Searcher::Order(std::vector<Turn>& turns, std::vector<int>& order, int ply, int ttBest) const {
    std::vector<std::pair<std::int64_t, int>> keyed;
    keyed.reserve(turns.size());
    for (int i = 0; i < static_cast<int>(turns.size()); ++i) {
        const Turn& t = turns[i];
        std::int64_t key = 0;
        if (i == ttBest) {
            key = 1'000'000'000;
        } else if (t.End == Outcome::MoverWins) {
            key = 900'000'000;
        } else if (!Quiet(t)) {
            key = 1'000'000 * std::int64_t{t.Captures} + (t.Huff >= 0 ? 500'000 : 0);
        } else if (Signature(t) == killers_[ply][0]) {
            key = 400'000;
        } else if (Signature(t) == killers_[ply][1]) {
            key = 300'000;
        } else {
            key = std::min(history_[t.From][t.Last()], 200'000);
        }
        keyed.emplace_back(key, i);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    order.clear();
    for (const auto& k : keyed) {
        order.push_back(k.second);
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
    if (CountNode()) {
        return 0;
    }
    const int standPat = Evaluate(p);
    if (ply >= kMaxPly - 1 || qdepth >= kMaxQuiescence || p.ChainBest == 0 || standPat >= beta) {
        return standPat;
    }
    alpha = std::max(alpha, standPat);
    std::vector<Turn>& turns = turnStack_[ply];
    GenerateTurns(p, rules_, turns);
    const int huff = p.Huff != 0 ? HuffSquare(p) : -1;
    std::erase_if(turns, [huff](const Turn& t) { return QuietForQuiescence(t, huff); });
    std::vector<int>& order = orderStack_[ply];
    Order(turns, order, ply, -1);
    int best = standPat;
    for (int index : order) {
        const Turn& t = turns[index];
        const int score = t.End != Outcome::None
                              ? TerminalScore(t, ply)
                              : -Quiescence(Play(p, t), ply + 1, qdepth + 1, -beta, -alpha);
        if (aborted_) {
            return 0;
        }
        if (score <= best) {
            continue;
        }
        best = score;
        if (score <= alpha) {
            continue;
        }
        alpha = score;
        if (alpha >= beta) {
            break;
        }
    }
    return best;
}

void Searcher::RememberCutoff(const Turn& t, int ply, int depth) {
    // Captures and huffs are ordered first anyway; a quiet turn that refuted the opponent's
    // choice is tried early in the sibling positions too.
    if (!Quiet(t)) {
        return;
    }
    const std::uint32_t sig = Signature(t);
    if (killers_[ply][0] != sig) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = sig;
    }
    history_[t.From][t.Last()] += depth * depth;
}

// The alpha-beta loop is kept in one piece: its window updates and cutoffs read best where
// they happen, and the child searches recurse into Pvs, so a helper around them is not
// inlined and costs the search time.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
int Searcher::Pvs(const Position& p, int depth, int ply, int alpha, int beta) {
    if (depth <= 0 || ply >= kMaxPly - 1) {
        return Quiescence(p, ply, 0, alpha, beta);
    }
    if (CountNode()) {
        return 0;
    }
    const std::uint64_t key = Hash(p);
    Entry& entry = table_[key & mask_];
    int ttBest = -1;
    if (entry.Key == key) {
        ttBest = entry.Best;
        if (entry.Depth >= depth) {
            const int score = FromTable(entry.Score, ply);
            if (Settles(entry.Bound, score, alpha, beta)) {
                return score;
            }
        }
    }
    std::vector<Turn>& turns = turnStack_[ply];
    GenerateTurns(p, rules_, turns);
    if (turns.empty()) {
        return 0; // not reached: a side without a move has ended the game already
    }
    std::vector<int>& order = orderStack_[ply];
    Order(turns, order, ply, ttBest < static_cast<int>(turns.size()) ? ttBest : -1);
    const int alphaIn = alpha;
    int best = -kInfinity;
    int bestIndex = order[0];
    for (size_t n = 0; n < order.size(); ++n) {
        const int index = order[n];
        // The turn lists of deeper plies are reused; this ply's list stays put.
        const Turn& t = turnStack_[ply][index];
        int score;
        if (t.End != Outcome::None) {
            score = TerminalScore(t, ply);
        } else {
            const Position child = Play(p, t);
            if (n == 0) {
                score = -Pvs(child, depth - 1, ply + 1, -beta, -alpha);
            } else {
                score = -Pvs(child, depth - 1, ply + 1, -alpha - 1, -alpha);
                if (score > alpha && score < beta && !aborted_) {
                    score = -Pvs(child, depth - 1, ply + 1, -beta, -alpha);
                }
            }
        }
        if (aborted_) {
            return 0;
        }
        if (score > best) {
            best = score;
            bestIndex = index;
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta) {
                    RememberCutoff(t, ply, depth);
                    break;
                }
            }
        }
    }
    entry.Key = key;
    entry.Score = static_cast<std::int16_t>(ToTable(best, ply));
    entry.Depth = static_cast<std::int8_t>(depth);
    entry.Bound = best >= beta ? kLower : best > alphaIn ? kExact : kUpper;
    entry.Best = static_cast<std::uint16_t>(bestIndex);
    return best;
}

void Searcher::Reset(const Rules& rules, const SearchLimits& limits,
                     const std::atomic<bool>* stop) {
    rules_ = rules;
    limits_ = limits;
    stop_ = stop;
    nodes_ = 0;
    aborted_ = false;
    deadline_ = NowMs() + limits.TimeMs;
    std::fill(table_.begin(), table_.end(), Entry{});
    for (auto& k : killers_) {
        k = {0, 0};
    }
    for (auto& row : history_) {
        row.fill(0);
    }
}

int Searcher::RootScore(const Position& child, int depth, bool first, int alpha) {
    // With noise, every root turn needs its exact score.
    if (first || limits_.Noise > 0) {
        return -Pvs(child, depth - 1, 1, -kInfinity, limits_.Noise > 0 ? kInfinity : -alpha);
    }
    const int score = -Pvs(child, depth - 1, 1, -alpha - 1, -alpha);
    if (score > alpha && !aborted_) {
        return -Pvs(child, depth - 1, 1, -kInfinity, -alpha);
    }
    return score;
}

Searcher::RootIteration Searcher::SearchRoot(const Position& position,
                                             const std::vector<Turn>& root,
                                             const std::vector<int>& order, int depth) {
    RootIteration iteration{-kInfinity, order[0], std::vector<int>(root.size(), -kInfinity)};
    for (size_t n = 0; n < order.size(); ++n) {
        const int index = order[n];
        const Turn& t = root[index];
        const int score = t.End != Outcome::None
                              ? TerminalScore(t, 0)
                              : RootScore(Play(position, t), depth, n == 0, iteration.Alpha);
        if (aborted_) {
            break;
        }
        iteration.Scores[index] = score;
        if (score > iteration.Alpha) {
            iteration.Alpha = score;
            iteration.BestIndex = index;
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
        result.Best = root[pick];
        result.Score = scores[pick];
    }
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
    if (root.size() == 1) {
        return result;
    }

    // The first ordering: captures and wins first, as inside the tree.
    std::vector<int> order;
    Order(root, order, 0, -1);
    std::vector<int> completedScores;
    for (int depth = 1; depth <= std::max(1, limits.MaxDepth); ++depth) {
        const RootIteration iteration = SearchRoot(position, root, order, depth);
        if (aborted_) {
            // A partly searched iteration still improves on the last one when its best turn,
            // searched first or with an exact score above the old best, beat the rest so far.
            if (completedScores.empty() && iteration.Alpha > -kInfinity) {
                result.Best = root[iteration.BestIndex];
                result.Score = iteration.Alpha;
            }
            break;
        }
        completedScores = iteration.Scores;
        result.Best = root[iteration.BestIndex];
        result.Score = iteration.Alpha;
        result.Depth = depth;
        // The next iteration starts with this one's best, then by score.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return iteration.Scores[a] > iteration.Scores[b]; });
        if (iteration.Alpha > kWinBound || iteration.Alpha < -kWinBound) {
            break; // a forced end found; deeper search changes nothing
        }
    }
    result.Nodes = nodes_;
    if (limits.Noise > 0 && !completedScores.empty()) {
        PickWithNoise(root, completedScores, limits.Noise, seed, result);
    }
    return result;
}

} // namespace pelmo::engine
