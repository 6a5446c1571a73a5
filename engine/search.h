#pragma once

// The search: iterative deepening principal-variation search over complete turns, with a
// transposition table, move ordering, a quiescence search over captures and an evaluation
// of material, advancement, back rank, mobility, king safety and the huff.

#include "position.h"
#include "turns.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmo::engine {

inline constexpr int kWinScore = 30000;
// Scores beyond this mean a won or lost game, kWinScore minus the turns to the end.
inline constexpr int kWinBound = kWinScore - 1000;

struct SearchLimits {
    int MaxDepth = 64;          // full turns
    std::uint64_t MaxNodes = 0; // positions visited; 0 for no limit
    int TimeMs = 1000;          // hard limit on the search's wall time; 0 for none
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
};

class Searcher {
  public:
    explicit Searcher(int tableBits = 20);

    // Deterministic for a given position, limits and seed as long as the time limit is not
    // what stops it. `stop`, when given, is polled and ends the search at once when set;
    // the result is then the best turn found so far.
    SearchResult Search(const Position& position, const Rules& rules, const SearchLimits& limits,
                        std::uint64_t seed = 0, const std::atomic<bool>* stop = nullptr);

    // The static evaluation, from the side to move's view.
    static int Evaluate(const Position& position);

  private:
    struct Entry {
        std::uint64_t Key = 0;
        std::int16_t Score = 0;
        std::int8_t Depth = -1;
        std::uint8_t Bound = 0;
        std::uint16_t Best = 0xFFFF; // index of the best turn in generation order
    };

    // One pass of the iterative deepening over the root turns, in `order`: the best score
    // and turn found, and every turn's score (-kInfinity for those not reached).
    struct RootIteration {
        int Alpha;
        int BestIndex;
        std::vector<int> Scores;
    };

    void Reset(const Rules& rules, const SearchLimits& limits, const std::atomic<bool>* stop);
    RootIteration SearchRoot(const Position& position, const std::vector<Turn>& root,
                             const std::vector<int>& order, int depth);
    int RootScore(const Position& child, int depth, bool first, int alpha);
    int Pvs(const Position& position, int depth, int ply, int alpha, int beta);
    // The killer turns and the history of a quiet turn that caused a beta cutoff.
    void RememberCutoff(const Turn& turn, int ply, int depth);
    int Quiescence(const Position& position, int ply, int qdepth, int alpha, int beta);
    void Order(std::vector<Turn>& turns, std::vector<int>& order, int ply, int ttBest) const;
    // Counts a node and checks the limits now and then; true once the search is aborted.
    bool CountNode();
    bool OutOfTime();

    std::vector<Entry> table_;
    std::uint64_t mask_;
    std::vector<std::vector<Turn>> turnStack_;
    std::vector<std::vector<int>> orderStack_;
    std::vector<std::array<std::uint32_t, 2>> killers_;
    std::array<std::array<int, 64>, 64> history_{};
    Rules rules_;
    SearchLimits limits_;
    const std::atomic<bool>* stop_ = nullptr;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
    std::int64_t deadline_ = 0;
};

// The hash of a position: pieces, side to move and the huff offer.
std::uint64_t Hash(const Position& position);

} // namespace pelmo::engine
