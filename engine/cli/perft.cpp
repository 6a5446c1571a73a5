// perft DEPTH FILE: the number of sequences of DEPTH turns from the game in FILE, counted by
// the engine's perft. The count is split into parts (the positions a few turns ahead) so that
// a long one can say how far it has got.

#include "commands.h"
#include "engine/turns.h"
#include "game_file.h"
#include "progress.h"
#include "shared_options.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace pelmo::engine::cli {

namespace {

// From the start, depth 10 is some six billion sequences (about half a minute on one core of
// a desktop machine), and every further turn multiplies the time by about fourteen; positions
// with kings on an open board branch far more.
constexpr int kMaxPerftDepth = 10;

// Enough parts for progress to move in small steps.
constexpr std::size_t kParts = 64;

struct Part {
    Position Start;
    int Depth;
};

// The positions `depth` turns are counted from, a few turns ahead of `start` where there are
// turns enough; their counts add up to the count from `start`. A turn that ends the game
// counts only as the last of a sequence, so it is never expanded.
std::vector<Part> Split(const Position& start, const Rules& rules, int depth) {
    std::vector<Part> parts{{start, depth}};
    std::vector<Turn> turns;
    while (parts.size() < kParts && depth > 1) {
        std::vector<Part> next;
        for (const Part& part : parts) {
            GenerateTurns(part.Start, rules, turns);
            for (const Turn& turn : turns) {
                if (turn.End == Outcome::None) {
                    next.push_back({Play(part.Start, turn), depth - 1});
                }
            }
        }
        parts = std::move(next);
        --depth;
    }
    return parts;
}

} // namespace

int Perft(const Arguments& args) {
    int depth = 0;
    std::string fileName;
    const Syntax syntax{
        .Command = "perft",
        .Summary = "  Prints the number of sequences of DEPTH turns from the game in FILE; past a\n"
                   "  second it tells on stderr how far it has got.\n",
        .Arguments = {Number("DEPTH", "DEPTH", "a number of turns", 0, kMaxPerftDepth,
                             "the number of turns; 10 from the start takes about half a minute",
                             depth),
                      GameFileArgument(fileName)},
        .Options = {},
    };
    if (const std::optional<int> status = ReadArguments(syntax, args, std::cout, std::cerr)) {
        return *status;
    }
    const Rules rules;
    const Loaded loaded = LoadPlayable(fileName, rules);
    if (loaded.Status != 0) {
        return loaded.Status;
    }
    const std::vector<Part> parts = Split(loaded.Start, rules, depth);
    Progress progress("perft", "parts", std::cerr);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        total += pelmo::engine::Perft(parts[i].Start, rules, parts[i].Depth);
        progress.Report(i + 1, parts.size());
    }
    std::cout << total << "\n";
    return kDone;
}

} // namespace pelmo::engine::cli
