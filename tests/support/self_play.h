#pragma once

// A game of the engine against itself from the start, at one search's limits, up to a number
// of turns or the game's end: the same game every time for limits that no clock cuts short.
// Header-only, since only the engine's tests and benchmarks (which link the engine) use it.

#include "engine/search.h"
#include "engine/turns.h"

#include <cstddef>
#include <vector>

namespace pelmo::testing {

inline std::vector<engine::Turn> SelfPlay(const engine::SearchLimits& limits,
                                          std::size_t maxTurns) {
    const engine::Rules rules{};
    engine::Searcher player;
    engine::Position p = engine::StartPosition();
    std::vector<engine::Turn> game;
    while (game.size() < maxTurns) {
        const engine::SearchResult r = player.Search(p, rules, limits);
        if (!r.HasTurn) {
            break;
        }
        game.push_back(r.Best);
        if (r.Best.End != engine::Outcome::None) {
            break;
        }
        p = engine::Play(p, r.Best);
    }
    return game;
}

} // namespace pelmo::testing
