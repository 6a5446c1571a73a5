// The journal's write: what keeping the game in progress costs after each change, the window's
// own kept game written whole, flushed to disk and kept locked. It runs on a worker thread, so
// the board never waits for it; the figure says how far behind the journal can fall.

#include "persistence/resume_pair.h"
#include "persistence/saved_game.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

void BM_JournalWrite(benchmark::State& state) {
    // In the build folder: on the disk the player's files are on, not in a memory file system.
    const std::filesystem::path folder = std::filesystem::current_path() / "journal-bench";
    const std::string savedGame = pelmo::FormatSavedGame(pelmo::GameSnapshot{});
    // A record about the size of a 60-turn game's.
    const std::string record(static_cast<std::size_t>(state.range(0)), 'x');
    pelmo::KeptGame game(folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.Write(savedGame, record));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JournalWrite)->Arg(2000)->Arg(200000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
