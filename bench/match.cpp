// pelmo-match: plays the engine against itself at any two levels, or against a player that
// picks each turn uniformly at random, and prints wins, draws and losses with the error margin.
//
//   pelmo-match A B [--games N] [--seed S] [--max-turns T] [--nodes-scale F] [--no-move-loses]
//                   [--threads K] [--movetime MS]
//
// A and B are levels 1..5, "random", or (in a build configured with PELMO_MATCH_BASELINE set
// to a commit) "base1".."base5", that commit's engine at a level. --movetime gives every
// searching player the same wall time a turn instead of its level's budget. --egdb gives the
// current engine the endgame database built by pelmo-engine egdb build DIR. Each game starts
// with empty tables, as a new game in the window does. Games come in pairs from the same opening
// (four random turns, so that deterministic levels do not replay one game), each side playing White
// once. A game still running after T turns (300) is a draw. --nodes-scale multiplies the levels'
// node budgets (to run long ladders faster or slower than the real levels).

#include "endgame_file.h"
#include "engine/search.h"
#include "engine/turns.h"
#ifdef PELMO_MATCH_BASELINE
#include "baseline/search.h"
#endif

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace pelmo;
using namespace pelmo::engine;

constexpr int kOpeningTurns = 4;

struct Player {
    int level = 0;         // 0: random
    bool baseline = false; // the baseline commit's engine
    std::string Name() const {
        if (level == 0) {
            return "random";
        }
#ifdef PELMO_MATCH_BASELINE
        if (baseline) {
            return std::string(PELMO_MATCH_BASELINE) + " level " + std::to_string(level);
        }
#endif
        return "level " + std::to_string(level);
    }
};

struct Options {
    Player a, b;
    int games = 200;
    std::uint64_t seed = 1;
    int maxTurns = 300;
    double nodesScale = 1.0;
    Rules rules;
    int threads = 1;
    int moveTimeMs = 0; // 0: the levels' own budgets
    // The current engine's endgame database (pelmo-engine egdb build), none when empty.
    std::optional<EndgameDatabase> endgame;
};

// The searchers of one worker thread.
struct Searchers {
    Searcher current;
#ifdef PELMO_MATCH_BASELINE
    baseline::Searcher old;
#endif
    void Clear() {
        current.Clear();
    }
};

SearchLimits LimitsOf(const Options& o, const SearchLimits& level) {
    SearchLimits limits = level;
    if (o.moveTimeMs > 0) {
        limits.TimeMs = o.moveTimeMs;
        limits.MaxNodes = 0;
    } else {
        limits.MaxNodes =
            static_cast<std::uint64_t>(static_cast<double>(limits.MaxNodes) * o.nodesScale);
    }
    return limits;
}

#ifdef PELMO_MATCH_BASELINE
// The baseline keeps the same position and turn layout under its own namespace.
Turn BaselineTurn(const Options& o, const Position& p, int level, std::uint64_t seed,
                  baseline::Searcher& searcher) {
    baseline::Position old;
    for (int c = 0; c < 2; ++c) {
        old.Men[c] = p.Men[c];
        old.Kings[c] = p.Kings[c];
    }
    old.Side = p.Side;
    old.Huff = p.Huff;
    old.Capturers = p.Capturers;
    old.ChainBest = p.ChainBest;
    const baseline::Level& info = baseline::LevelInfo(level);
    baseline::SearchLimits limits{info.Limits.MaxDepth, info.Limits.MaxNodes, info.Limits.TimeMs,
                                  info.Limits.Noise};
    const SearchLimits common =
        LimitsOf(o, {limits.MaxDepth, limits.MaxNodes, limits.TimeMs, limits.Noise});
    limits.TimeMs = common.TimeMs;
    limits.MaxNodes = common.MaxNodes;
    const baseline::Turn best =
        searcher.Search(old, baseline::Rules{o.rules.NoMoveIsDraw}, limits, seed).Best;
    Turn turn;
    turn.Own = best.Own;
    turn.Opp = best.Opp;
    turn.Kings = best.Kings;
    turn.Huff = best.Huff;
    turn.From = best.From;
    turn.Steps = best.Steps;
    turn.To = best.To;
    turn.Captures = best.Captures;
    turn.End = static_cast<Outcome>(best.End);
    return turn;
}
#endif

Turn SearchedTurn(const Options& o, const Player& mover, const Position& p, std::uint64_t seed,
                  Searchers& searchers) {
#ifdef PELMO_MATCH_BASELINE
    if (mover.baseline) {
        return BaselineTurn(o, p, mover.level, seed, searchers.old);
    }
#endif
    return searchers.current.Search(p, o.rules, LimitsOf(o, LevelInfo(mover.level).Limits), seed)
        .Best;
}

struct GameResult {
    int Score = 0;       // +1: A won, 0: draw, -1: B won
    int Turns = 0;       // turns played
    bool NoMove = false; // a draw because a side had no move (not the turn limit)
    int Lead = 0;        // at the turn limit: A's pieces minus B's, a king counting as two men
};

int PieceCount(const Position& p, int color) {
    return std::popcount(p.Men[color - 1]) + 2 * std::popcount(p.Kings[color - 1]);
}

GameResult PlayGame(const Options& o, int game, Searchers& searchers) {
    searchers.Clear();
    const bool aIsWhite = game % 2 == 0;
    std::mt19937_64 rng(o.seed * 1'000'003 + static_cast<std::uint64_t>(game / 2));
    std::mt19937_64 randomPlayer(o.seed * 7'919 + static_cast<std::uint64_t>(game));
    Position p = StartPosition();
    std::vector<Turn> turns;
    for (int n = 0; n < o.maxTurns; ++n) {
        const bool aMoves = (p.Side == White) == aIsWhite;
        const Player& mover = aMoves ? o.a : o.b;
        GenerateTurns(p, o.rules, turns);
        Turn turn;
        if (n < kOpeningTurns) {
            turn = turns[std::uniform_int_distribution<size_t>(0, turns.size() - 1)(rng)];
        } else if (mover.level == 0) {
            turn = turns[std::uniform_int_distribution<size_t>(0, turns.size() - 1)(randomPlayer)];
        } else {
            turn = SearchedTurn(o, mover, p, o.seed + static_cast<std::uint64_t>(game) * 1000 + n,
                                searchers);
        }
        if (turn.End == Outcome::Draw) {
            return {0, n + 1, true};
        }
        if (turn.End == Outcome::MoverWins) {
            return {aMoves ? 1 : -1, n + 1, false};
        }
        p = Play(p, turn);
    }
    const int a = aIsWhite ? White : Black;
    return {0, o.maxTurns, false, PieceCount(p, a) - PieceCount(p, OtherColor(a))};
}

bool ParsePlayer(std::string_view text, Player& player) {
    if (text == "random") {
        player.level = 0;
        return true;
    }
#ifdef PELMO_MATCH_BASELINE
    if (text.starts_with("base")) {
        player.baseline = true;
        text.remove_prefix(4);
    }
#endif
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '5') {
        player.level = text[0] - '0';
        return true;
    }
    return false;
}

// Sets an option that takes a value; false for an unknown one.
bool SetOption(std::string_view arg, const char* value, Options& o) {
    if (arg == "--games") {
        o.games = std::atoi(value);
    } else if (arg == "--seed") {
        o.seed = std::strtoull(value, nullptr, 10);
    } else if (arg == "--max-turns") {
        o.maxTurns = std::atoi(value);
    } else if (arg == "--nodes-scale") {
        o.nodesScale = std::atof(value);
    } else if (arg == "--movetime") {
        o.moveTimeMs = std::max(1, std::atoi(value));
    } else if (arg == "--threads") {
        o.threads = std::max(1, std::atoi(value));
    } else {
        return false;
    }
    return true;
}

bool ReadOptions(const std::vector<std::string_view>& args, Options& o) {
    if (args.size() < 2 || !ParsePlayer(args[0], o.a) || !ParsePlayer(args[1], o.b)) {
        std::fprintf(stderr, "usage: pelmo-match A B [--games N] [--seed S] [--max-turns T] "
                             "[--nodes-scale F] [--no-move-loses] [--threads K] "
                             "[--movetime MS] [--egdb DIR]\n"
                             "       A, B: 1..5, random, or base1..base5 (the baseline "
                             "commit's engine, when built with it)\n");
        return false;
    }
    const char* egdb = nullptr;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--no-move-loses") {
            o.rules.NoMoveIsDraw = false;
        } else if (args[i] == "--egdb" && i + 1 < args.size()) {
            // After the rule: the database is the rule's own.
            egdb = args[++i].data();
        } else if (i + 1 >= args.size() || !SetOption(args[i], args[i + 1].data(), o)) {
            std::fprintf(stderr, "pelmo-match: %s is unknown or needs a value\n", args[i].data());
            return false;
        } else {
            ++i;
        }
    }
    if (egdb != nullptr) {
        o.endgame = ReadEndgameFolder("pelmo-match", egdb, o.rules);
    }
    return egdb == nullptr || o.endgame.has_value();
}

std::vector<GameResult> PlayAll(const Options& o) {
    std::vector<GameResult> results(o.games);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < o.threads; ++t) {
        workers.emplace_back([&] {
            auto searchers = std::make_unique<Searchers>();
            searchers->current.SetEndgameDatabase(o.endgame ? &*o.endgame : nullptr);
            for (int g = next++; g < o.games; g = next++) {
                results[g] = PlayGame(o, g, *searchers);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    return results;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ReadOptions(std::vector<std::string_view>(argv + 1, argv + argc), o)) {
        return 1;
    }
    const std::vector<GameResult> results = PlayAll(o);
    int wins = 0, draws = 0, losses = 0, noMoveDraws = 0, aAhead = 0, bAhead = 0;
    long turns = 0;
    for (const GameResult& r : results) {
        (r.Score > 0 ? wins : r.Score < 0 ? losses : draws) += 1;
        noMoveDraws += r.NoMove ? 1 : 0;
        turns += r.Turns;
        aAhead += r.Lead > 0 ? 1 : 0;
        bAhead += r.Lead < 0 ? 1 : 0;
    }
    const double n = o.games;
    const double score = (wins + 0.5 * draws) / n;
    double variance = 0;
    for (const GameResult& r : results) {
        const double s = r.Score > 0 ? 1.0 : r.Score < 0 ? 0.0 : 0.5;
        variance += (s - score) * (s - score);
    }
    variance /= n;
    const double margin = 1.96 * std::sqrt(variance / n);
    std::printf("%s vs %s: %d games, +%d =%d -%d, score %.1f %% ± %.1f %% (95 %%)\n",
                o.a.Name().c_str(), o.b.Name().c_str(), o.games, wins, draws, losses, 100 * score,
                100 * margin);
    std::printf(
        "draws: %d at the turn limit (A ahead in %d, B in %d), %d with a side left without a "
        "move; %.0f turns a game on average\n",
        draws - noMoveDraws, aAhead, bAhead, noMoveDraws, static_cast<double>(turns) / n);
    return 0;
}
