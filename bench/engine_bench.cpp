// The engine: the turn generator by perft (bulk counting at the last turn) and on its own, and
// the search in a fixed time from the start and from a middle game.

#include "endgame_file.h"
#include "engine/endgame.h"
#include "engine/search.h"
#include "engine/turns.h"
#include "support/positions.h"

#include <benchmark/benchmark.h>
#include <bit>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace pelmo;
using namespace pelmo::engine;

Position Make(const char* pieces, int side) {
    TRozhodca referee;
    referee.Turn = side;
    Position p = FromGame(pelmo::testing::ParsePosition(pieces), referee, false);
    BeginTurn(p);
    return p;
}

constexpr const char* kCrowdedKings =
    "W K 0 7; W K 2 5; W M 4 7; W M 6 7; W K 6 3; W M 1 6; B K 1 0; B K 3 2; B M 5 0; B K 7 4; "
    "B M 2 1; B M 4 1";
constexpr const char* kMiddleGame =
    "W M 1 6; W M 3 6; W M 0 5; W M 4 5; W M 6 5; W M 7 6; W M 2 7; B M 1 0; B M 2 1; B M 4 1; "
    "B M 3 2; B M 5 2; B M 7 2; B M 6 1";

void PerftFrom(benchmark::State& state, const Position& p) {
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t turns = 0;
    for (auto _ : state) {
        const std::uint64_t count = Perft(p, Rules{}, depth);
        benchmark::DoNotOptimize(count);
        turns += count;
    }
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
}

void BM_Perft_Start(benchmark::State& state) {
    PerftFrom(state, StartPosition());
}
BENCHMARK(BM_Perft_Start)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_Perft_CrowdedKings(benchmark::State& state) {
    PerftFrom(state, Make(kCrowdedKings, White));
}
BENCHMARK(BM_Perft_CrowdedKings)->Arg(4)->Unit(benchmark::kMillisecond);

// The turn generator alone, as the search calls it: every turn of positions met along random
// games from the start (a fixed set), into one reused buffer.
void BM_GenerateTurns(benchmark::State& state) {
    std::vector<Position> positions;
    std::vector<Turn> turns;
    std::mt19937 rng(7);
    while (positions.size() < 4096) {
        Position p = StartPosition();
        for (int ply = 0; ply < 120 && positions.size() < 4096; ++ply) {
            positions.push_back(p);
            GenerateTurns(p, Rules{}, turns);
            const Turn& turn =
                turns[std::uniform_int_distribution<std::size_t>(0, turns.size() - 1)(rng)];
            if (turn.End != Outcome::None) {
                break;
            }
            p = Play(p, turn);
        }
    }
    TurnStack stack;
    std::uint64_t generated = 0;
    for (auto _ : state) {
        for (const Position& p : positions) {
            const TurnStack::Range range = stack.Push(p, Rules{});
            generated += range.Size();
            benchmark::DoNotOptimize(stack[range.Begin]);
            stack.Pop(range);
        }
    }
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(generated), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateTurns)->Unit(benchmark::kMillisecond);

// One second of search a position: nodes a second and the depth completed.
void SearchFor(benchmark::State& state, const Position& p) {
    Searcher searcher;
    std::uint64_t nodes = 0;
    int depth = 0;
    int searches = 0;
    for (auto _ : state) {
        const SearchResult r =
            searcher.Search(p, Rules{}, {.MaxDepth = 64, .MaxNodes = 0, .TimeMs = 1000});
        nodes += r.Nodes;
        depth += r.Depth;
        ++searches;
    }
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["depth"] = static_cast<double>(depth) / searches;
}

void BM_Search_Start(benchmark::State& state) {
    SearchFor(state, StartPosition());
}
BENCHMARK(BM_Search_Start)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Search_MiddleGame(benchmark::State& state) {
    SearchFor(state, Make(kMiddleGame, White));
}
BENCHMARK(BM_Search_MiddleGame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A search to a fixed depth: nodes per second of CPU time, comparable between builds on a
// machine shared with other work (the wall-clock searches above are not).
void SearchToDepth(benchmark::State& state, const Position& p) {
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        // A new table for every search, set up outside the time measured.
        state.PauseTiming();
        auto searcher = std::make_unique<Searcher>();
        state.ResumeTiming();
        const SearchResult r =
            searcher->Search(p, Rules{}, {.MaxDepth = depth, .MaxNodes = 0, .TimeMs = 0});
        nodes += r.Nodes;
    }
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_SearchDepth_Start(benchmark::State& state) {
    SearchToDepth(state, StartPosition());
}
BENCHMARK(BM_SearchDepth_Start)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_SearchDepth_MiddleGame(benchmark::State& state) {
    SearchToDepth(state, Make(kMiddleGame, White));
}
BENCHMARK(BM_SearchDepth_MiddleGame)->Arg(9)->Unit(benchmark::kMillisecond);

// The bytes of the database of up to three pieces, built once, and the database the lookups
// use.
const std::vector<std::uint8_t>& ThreePieceBytes() {
    static const std::vector<std::uint8_t> bytes = *BuildEndgameDatabase(3, Rules{});
    return bytes;
}
const EndgameDatabase& ThreePieceDatabase() {
    static const EndgameDatabase db = *EndgameDatabase::FromBytes(ThreePieceBytes());
    return db;
}

// Reading a database's bytes with every check sum checked, as a file is loaded: the rate in
// bytes tells what a larger file costs.
void BM_EndgameLoad(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = ThreePieceBytes();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> copy = bytes;
        state.ResumeTiming();
        benchmark::DoNotOptimize(EndgameDatabase::Load(std::move(copy), Rules{}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EndgameLoad)->Unit(benchmark::kMicrosecond);

// Looks the positions up in turn, one an iteration.
void ProbeEach(benchmark::State& state, const EndgameDatabase& db,
               const std::vector<Position>& positions) {
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.Probe(positions[n++ % positions.size()]));
    }
    state.counters["probes"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

// Endgame database lookups of positions it covers (without a huff on offer, as nearly all
// are).
void BM_EndgameProbe(benchmark::State& state) {
    const EndgameDatabase& db = ThreePieceDatabase();
    std::vector<Position> positions;
    std::mt19937_64 rng(3);
    while (positions.size() < 4096) {
        Position p;
        p.Kings[0] = Bit(SquareOf(1, 0)) << (2 * std::uniform_int_distribution<int>(0, 3)(rng));
        p.Kings[1] = Bit(SquareOf(0, 7)) << (2 * std::uniform_int_distribution<int>(0, 3)(rng));
        p.Men[1] = Bit(SquareOf(std::uniform_int_distribution<int>(0, 3)(rng) * 2, 5));
        p.Side = std::bernoulli_distribution(0.5)(rng) ? White : Black;
        BeginTurn(p);
        if (p.ChainBest == 0 && db.Probe(p).has_value()) {
            positions.push_back(p);
        }
    }
    ProbeEach(state, db, positions);
}
BENCHMARK(BM_EndgameProbe);

// The whole database of five pieces (pelmo-engine egdb build DIR --pieces 5 --every), named
// by PELMO_BENCH_EGDB=DIR: some 260 MB, so that nearly every lookup reads memory no cache
// holds. Nothing without it (the benchmark is skipped).
const EndgameDatabase* FivePieceDatabase(benchmark::State& state) {
    const char* folder = std::getenv("PELMO_BENCH_EGDB");
    static const std::optional<EndgameDatabase> db =
        folder == nullptr ? std::nullopt : ReadEndgameFolder("engine_bench", folder, Rules{});
    if (!db || db->MaxPieces() < 5) {
        state.SkipWithError("PELMO_BENCH_EGDB names no folder of a five-piece database");
        return nullptr;
    }
    return &*db;
}

// Random five-piece positions the database covers; with `huff`, the side to move may take
// away any of the opponent's pieces that stand next to one of its own (a huff on offer).
std::vector<Position> FivePiecePositions(const EndgameDatabase& db, bool huff) {
    std::vector<Position> positions;
    std::mt19937_64 rng(huff ? 11 : 7);
    while (positions.size() < 65536) {
        Position p;
        for (int n = 0; n < 5; ++n) {
            const int color = n < 2 || (n == 2 && std::bernoulli_distribution(0.5)(rng)) ? 0 : 1;
            const Bitboard square = Bit(std::uniform_int_distribution<int>(0, 63)(rng)) & kDark &
                                    ~p.Occupied() & ~RowMask(color == 0 ? 7 : 0);
            (std::bernoulli_distribution(0.5)(rng) ? p.Kings : p.Men)[color] |= square;
        }
        p.Side = std::bernoulli_distribution(0.5)(rng) ? White : Black;
        if (std::popcount(p.Occupied()) != 5) {
            continue;
        }
        BeginTurn(p);
        if (huff) {
            const Bitboard own = p.Own();
            Bitboard near = 0;
            for (int d = 0; d < 4; ++d) {
                near |= Step(own & kOneStep[d], d);
            }
            p.Huff = p.Opponent() & near;
            if (p.Huff == 0) {
                continue;
            }
        }
        if (db.Probe(p).has_value()) {
            positions.push_back(p);
        }
    }
    return positions;
}

// Lookups of five-piece positions without a huff on offer, as nearly all are.
void BM_EndgameProbeFive(benchmark::State& state) {
    if (const EndgameDatabase* db = FivePieceDatabase(state)) {
        ProbeEach(state, *db, FivePiecePositions(*db, false));
    }
}
BENCHMARK(BM_EndgameProbeFive);

// Lookups of five-piece positions with a huff on offer: each is worked out from the positions
// of four pieces the huffs leave.
void BM_EndgameProbeFiveHuff(benchmark::State& state) {
    if (const EndgameDatabase* db = FivePieceDatabase(state)) {
        ProbeEach(state, *db, FivePiecePositions(*db, true));
    }
}
BENCHMARK(BM_EndgameProbeFiveHuff);

// Lookups of positions with a huff on offer, worked out from the positions with a piece fewer.
void BM_EndgameProbeHuff(benchmark::State& state) {
    const EndgameDatabase& db = ThreePieceDatabase();
    std::vector<Position> positions;
    std::mt19937_64 rng(5);
    while (positions.size() < 4096) {
        Position p;
        const auto square = [&] { return std::uniform_int_distribution<int>(0, 63)(rng); };
        p.Kings[0] = Bit(square()) & kDark;
        p.Kings[1] = Bit(square()) & kDark & ~p.Kings[0];
        p.Men[1] = Bit(square()) & kDark & ~RowMask(0) & ~p.Kings[0] & ~p.Kings[1];
        p.Side = Black;
        if (std::popcount(p.Occupied()) != 3) {
            continue;
        }
        BeginTurn(p);
        p.Huff = p.Opponent();
        if (db.Probe(p).has_value()) {
            positions.push_back(p);
        }
    }
    ProbeEach(state, db, positions);
}
BENCHMARK(BM_EndgameProbeHuff);

// Building the database of up to three pieces on 1 and 4 threads (pelmo-engine egdb build
// measures four and five pieces).
void BM_EndgameBuild(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildEndgameDatabase(3, Rules{}, {}, nullptr, nullptr,
                                                      static_cast<int>(state.range(0))));
    }
}
BENCHMARK(BM_EndgameBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
