// What take-back costs per action: the snapshot taken around every handler, and the step
// kept for undo (the state before it and where the record stood) once a game is long.

#include "core/game_keeper.h"
#include "support/random_player.h"
#include "support/recording_toolkit.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace pelmo;

// A game of `turns` turns played by the random player, its keeper holding the record.
struct LongGame {
    explicit LongGame(int turns) : game(ui, rules) {
        game.Referee.Update(game.Pieces, rules, ui);
        testing::RandomPlayer player(3);
        int played = 0;
        while (played < turns) {
            if (game.Referee.GameOver) {
                keeper.Replace([&] {
                    RestoreSnapshot(game, NewGameSnapshot());
                    game.Referee.Update(game.Pieces, rules, ui);
                });
            }
            for (const Action& action : player.Next(game)) {
                keeper.Act([&] { PlayAction(game, action); });
                played += action.Kind == ActionKind::Finish;
            }
        }
    }
    testing::RecordingToolkit ui;
    PlayOptions rules{.MarkCapturable = true};
    TGame game;
    GameKeeper keeper{game};
};

void BM_TakeSnapshot(benchmark::State& state) {
    LongGame longGame(10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TakeSnapshot(longGame.game));
    }
}
BENCHMARK(BM_TakeSnapshot);

// One recorded action and its undo when the record holds N turns (four steps each): the
// snapshots, the diff, the undo entry, and the record cut back to where it stood.
void BM_ActionAndUndo(benchmark::State& state) {
    LongGame longGame(10);
    GameJournal& journal = longGame.keeper.Journal;
    journal.Record.Steps.resize(static_cast<std::size_t>(state.range(0)) * 4);
    const GameSnapshot before = TakeSnapshot(longGame.game);
    GameSnapshot after = before;
    after.Referee.Turn = OtherColor(before.Referee.Turn); // the end of a turn
    for (auto _ : state) {
        benchmark::DoNotOptimize(journal.Observe(TakeSnapshot(longGame.game), after));
        benchmark::DoNotOptimize(journal.Undo(before));
    }
    state.counters["steps"] = static_cast<double>(journal.Record.Steps.size());
}
BENCHMARK(BM_ActionAndUndo)->Arg(20)->Arg(200);

} // namespace
