#pragma once

// The search: iterative deepening principal-variation search over complete turns, with a
// transposition table, move ordering, reductions of late quiet turns, a quiescence search over
// captures, and an evaluation whose terms (evaluation.h) carry weights fitted to the results of
// self-play games, with the huff and an untaken capture on top.

#include "endgame.h"
#include "position.h"
#include "tt.h"
#include "turns.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmo::engine {

inline constexpr int kWinScore = 30000;
// Scores beyond this mean a won or lost game, kWinScore minus the turns to the end.
inline constexpr int kWinBound = kWinScore - 1000;

// The wall-clock limit of every level: a safety net far above the time their node budgets
// take, so that a level plays the same turn however loaded the machine is, and still answers
// on a machine far slower than expected.
inline constexpr int kSafetyTimeMs = 5000;
// The longest time a search may be given (the command line's --movetime is capped to it).
inline constexpr int kMaxMoveTimeMs = 600'000;

struct SearchLimits {
    int MaxDepth = 64;          // full turns
    std::uint64_t MaxNodes = 0; // positions visited; 0 for no limit
    int TimeMs = kSafetyTimeMs; // hard limit on the search's wall time; 0 for none
    // Root turns whose score is within Noise of the best are chosen among at random (the
    // low levels' measured mistakes). 0: always the best, the first in a fixed order on ties.
    int Noise = 0;
};

// The computer's strength, 1..5.
inline constexpr int kLevelCount = 5;
struct Level {
    const char* Name;
    SearchLimits Limits;
};
const Level& LevelInfo(int level); // level clamped to 1..5

struct SearchResult {
    bool HasTurn = false; // false only for a position where the game is over
    Turn Best;
    int Score = 0; // from the side to move's view
    int Depth = 0; // the deepest iteration completed
    std::uint64_t Nodes = 0;
    std::vector<Turn> Pv; // the principal variation: Best, the expected reply, ...
    bool Solved = false;  // every line was searched to the end of the game
};

class Searcher {
  public:
    // A transposition table of 2^tableBits entries (16 bytes each).
    explicit Searcher(int tableBits = 20);

    // What the table holds is kept from one search to the next (the previous turn's and a
    // hint's work is reused); Clear forgets it, for a new or another game. Deterministic for
    // a given sequence of searches, limits and seeds as long as the time limit is not what
    // stops them. `stop`, when given, is polled and ends the search at once when set; the
    // result is then the best turn found so far.
    SearchResult Search(const Position& position, const Rules& rules, const SearchLimits& limits,
                        std::uint64_t seed = 0, const std::atomic<bool>* stop = nullptr);
    void Clear();
    // An endgame database to answer positions it covers, at the root and in the tree; not
    // owned, and it must outlive the searches. nullptr for none.
    void SetEndgameDatabase(const EndgameDatabase* database) { endgame_ = database; }
    // Told after each depth a search completes, with the result so far (its Depth, Score, Pv
    // and the Nodes counted up to then), on the searching thread; also once for a root the
    // database answers. Only between iterations, so that watching a search costs it nothing
    // and changes none of its choices. Empty for none.
    using IterationReport = std::function<void(const SearchResult&)>;
    void SetIterationReport(IterationReport report) { report_ = std::move(report); }

    // The static evaluation, from the side to move's view.
    static int Evaluate(const Position& position);

  private:
    // One pass of the iterative deepening over the root turns, in `order`.
    struct RootIteration {
        int Alpha;
        int BestIndex;
        bool FirstDone;          // the first turn in `order` was searched to the end
        std::vector<int> Scores; // every turn's score (-kInfinity for those not reached)
        std::vector<Turn> Pv;
    };

    void Reset(const Rules& rules, const SearchLimits& limits, const std::atomic<bool>* stop);
    RootIteration SearchRoot(const Position& position, const std::vector<Turn>& root,
                             const std::vector<int>& order, int depth);
    int RootScore(const Position& child, int depth, bool first, int alpha);
    // `pieces` is the position's hash without the huff (it picks the table's bucket).
    int Pvs(const Position& position, std::uint64_t pieces, int depth, int ply, int alpha,
            int beta);
    int Quiescence(const Position& position, int ply, int qdepth, int alpha, int beta);
    // The killer turns and the history of a quiet turn that caused a beta cutoff.
    void RememberCutoff(const Turn& turn, int ply, int depth);
    void ScoreTurns(TurnStack::Range turns, int ply);
    void UpdatePv(int ply, const Turn& turn);
    // Counts a node and checks the limits now and then; true once the search is aborted.
    bool CountNode();
    bool OutOfTime();
    // The database's score of a position it covers, as the search scores it at `ply`.
    std::optional<int> EndgameScore(const Position& position, int ply) const;
    std::optional<int> KnownScore(const Position& position, int ply) const {
        return endgame_ != nullptr ? EndgameScore(position, ply) : std::nullopt;
    }
    // The turn of `turns` the database rates best, and its score.
    std::size_t DatabaseChoice(const Position& position, const std::vector<Turn>& turns,
                               int& score) const;
    // Plays a covered root position from the database: the fastest win, the slowest loss; told
    // as the search's one iteration.
    bool SearchFromDatabase(const Position& position, const std::vector<Turn>& root,
                            SearchResult& result) const;
    // Tells the iteration report (when there is one) of the result so far.
    void Tell(SearchResult& result) const;

    TranspositionTable table_;
    TurnStack stack_;
    std::vector<Turn> pv_; // [ply * kMaxPly + n]: the best line found from ply
    std::vector<int> pvLength_;
    std::vector<std::array<std::uint32_t, 2>> killers_;
    std::array<std::array<int, 64>, 64> history_{};
    Rules rules_;
    bool rulesKnown_ = false;
    SearchLimits limits_;
    const std::atomic<bool>* stop_ = nullptr;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
    bool horizon_ = false; // a line of the current iteration stopped before the game's end
    std::int64_t deadline_ = 0;
    const EndgameDatabase* endgame_ = nullptr;
    IterationReport report_;
};

// The hash of a position: pieces, side to move and the huff offer.
std::uint64_t Hash(const Position& position);

} // namespace pelmo::engine
