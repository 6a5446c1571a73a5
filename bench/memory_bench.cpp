// What take-back keeps in memory as a game grows: every byte the heap holds once a game of N
// turns has been played through the keeper, counted by replacing the global allocator. The
// game is two kings walking to and fro far apart, so it can last any number of turns and
// every turn adds the same three steps to the record.

#include "core/game_keeper.h"
#include "core/turn_action.h"
#include "support/recording_toolkit.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<long long> liveBytes{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)),
                        std::memory_order_relaxed);
    return block;
}

void Release(void* block) noexcept {
    if (block != nullptr) {
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                            std::memory_order_relaxed);
        std::free(block);
    }
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}

namespace {

using namespace pelmo;

// The recording toolkit without its log, which would grow with every repaint.
class QuietToolkit : public testing::RecordingToolkit {
  public:
    void RefreshView() override {}
    void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
};

// Black's king on (0, 1), White's on (7, 6), nothing else: neither can ever reach the other.
GameSnapshot TwoKings() {
    GameSnapshot state = NewGameSnapshot();
    ForEachPiece([&](int c, int i) { state.Pieces.Alive[c][i] = false; });
    state.Pieces.Alive[Black][1] = state.Pieces.King[Black][1] = true;
    state.Pieces.Pos[Black][1] = {0, 1};
    state.Pieces.Alive[White][8] = state.Pieces.King[White][8] = true;
    state.Pieces.Pos[White][8] = {7, 6};
    return state;
}

void BM_UndoMemory(benchmark::State& state) {
    const int turns = static_cast<int>(state.range(0));
    long long held = 0;
    for (auto _ : state) {
        QuietToolkit ui;
        const PlayOptions rules{};
        TGame game(ui, rules);
        GameKeeper keeper{game};
        keeper.Adopt(TwoKings(), GameRecord{TwoKings(), {}});
        const long long start = liveBytes.load();
        // Each king steps one square towards the board's middle and back.
        const Cell homes[3] = {{}, {0, 1}, {7, 6}};
        const Cell aways[3] = {{}, {1, 2}, {6, 5}};
        for (int turn = 0; turn < turns; ++turn) {
            const int side = game.Referee.Turn;
            const bool home = game.Pieces.Pos[side][side == Black ? 1 : 8] == homes[side];
            const Cell from = home ? homes[side] : aways[side];
            const Cell to = home ? aways[side] : homes[side];
            for (const Action& action : {Action{ActionKind::From, from}, Action{ActionKind::To, to},
                                         Action{ActionKind::Finish, {}}}) {
                if (!keeper.Act([&] { PlayAction(game, action); }) &&
                    action.Kind != ActionKind::From) {
                    state.SkipWithError("an action of the walk was refused");
                    return;
                }
            }
        }
        held = liveBytes.load() - start;
        benchmark::DoNotOptimize(keeper);
    }
    state.counters["steps"] = 3.0 * turns;
    state.counters["MB"] = static_cast<double>(held) / 1e6;
    state.counters["MB_per_1000_turns"] = static_cast<double>(held) / 1e6 * 1000.0 / turns;
}
BENCHMARK(BM_UndoMemory)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
