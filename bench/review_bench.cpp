// The game review at its default search: a 60-turn game, each position searched once with the
// top level's budget, as "Analyzovať hru" runs it on the window's worker thread.

#include "engine/analysis.h"
#include "engine/search.h"
#include "engine/turns.h"
#include "support/self_play.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <vector>

namespace {

using namespace pelmo::engine;

constexpr std::size_t kGameTurns = 60;

// A game of two level-2 players, who err now and then as people do, cut at 60 turns; seeds
// are tried in turn until a game lasts that long.
std::vector<Turn> SixtyTurnGame() {
    const Rules rules{};
    for (std::uint64_t seed = 1;; ++seed) {
        Searcher searcher;
        Position p = StartPosition();
        std::vector<Turn> turns;
        while (turns.size() < kGameTurns) {
            const SearchResult r =
                searcher.Search(p, rules, LevelInfo(2).Limits, seed + turns.size());
            if (!r.HasTurn || r.Best.End != Outcome::None) {
                break;
            }
            turns.push_back(r.Best);
            p = Play(p, r.Best);
        }
        if (turns.size() == kGameTurns) {
            return turns;
        }
    }
}

void BM_ReviewSixtyTurns(benchmark::State& state) {
    const std::vector<Turn> game = SixtyTurnGame();
    std::size_t verdicts = 0;
    for (auto _ : state) {
        const std::vector<ReviewedTurn> reviewed =
            ReviewGame(StartPosition(), game, Rules{}, ReviewLimits());
        verdicts = 0;
        for (const ReviewedTurn& t : reviewed) {
            verdicts += *t.Mark != '\0' ? 1 : 0;
        }
        benchmark::DoNotOptimize(reviewed.data());
    }
    state.counters["turns"] = static_cast<double>(game.size());
    state.counters["verdicts"] = static_cast<double>(verdicts);
}
BENCHMARK(BM_ReviewSixtyTurns)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The strongest level against itself from the start, 60 turns: a quiet game, in which every
// verdict is a false alarm. Counts the first look's verdicts and the marks that stand.
void BM_ReviewStrongestSelfPlay(benchmark::State& state) {
    const Rules rules{};
    const std::vector<Turn> game =
        pelmo::testing::SelfPlay(LevelInfo(kLevelCount).Limits, kGameTurns);
    std::size_t firstLook = 0;
    std::size_t marked = 0;
    for (auto _ : state) {
        const std::vector<ReviewedTurn> reviewed =
            ReviewGame(StartPosition(), game, rules, ReviewLimits());
        firstLook = 0;
        marked = 0;
        for (const ReviewedTurn& t : reviewed) {
            firstLook += *Verdict(t.Loss) != '\0' ? 1 : 0;
            marked += *t.Mark != '\0' ? 1 : 0;
        }
        benchmark::DoNotOptimize(reviewed.data());
    }
    state.counters["turns"] = static_cast<double>(game.size());
    state.counters["first_look_verdicts"] = static_cast<double>(firstLook);
    state.counters["verdicts"] = static_cast<double>(marked);
}
BENCHMARK(BM_ReviewStrongestSelfPlay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The analysis view's thinking from the start position with its three lines: the time to its
// first report, and the time until every line has been searched to depth 14.
void AnalyseUntilDepth(benchmark::State& state, int depth) {
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        AnalyzeUntilStopped(
            StartPosition(), Rules{}, 3,
            [&](const AnalysisUpdate& u) {
                nodes = u.Nodes;
                stop = u.Depth >= depth;
            },
            &stop);
    }
    state.counters["depth"] = depth;
    state.counters["nodes"] = static_cast<double>(nodes);
}
void BM_AnalysisFirstLines(benchmark::State& state) {
    AnalyseUntilDepth(state, 1);
}
BENCHMARK(BM_AnalysisFirstLines)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_AnalysisToDepth14(benchmark::State& state) {
    AnalyseUntilDepth(state, 14);
}
BENCHMARK(BM_AnalysisToDepth14)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
