#pragma once

// A player that picks random legal actions, for long games through the real handlers.
// A selection is always followed by a move, so a game never stops on a bare selection.

#include "core/game.h"
#include "core/turn_action.h"

#include <random>
#include <vector>

namespace pelmo::testing {

class RandomPlayer {
  public:
    explicit RandomPlayer(unsigned seed) : rng_(seed) {}

    // The actions of the next step: a huff removal, a finish, a further capture, or a
    // selection together with the move that follows it. Empty when nothing is playable.
    std::vector<Action> Next(const TGame& game) {
        std::vector<Action> huffs, moves, starts;
        bool canFinish = CanPlayAction(game, {ActionKind::Finish, {}});
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                const Cell at{x, y};
                if (CanPlayAction(game, {ActionKind::Huff, at})) {
                    huffs.push_back({ActionKind::Huff, at});
                }
                if (CanPlayAction(game, {ActionKind::To, at})) {
                    moves.push_back({ActionKind::To, at});
                }
                if (game.Pieces.ColorAt(x, y) == game.Referee.Turn &&
                    CanPlayAction(game, {ActionKind::From, at})) {
                    starts.push_back({ActionKind::From, at});
                }
            }
        }
        if (!huffs.empty() && Chance(3)) {
            return {Pick(huffs)};
        }
        if (game.Referee.ChainActive) {
            if (canFinish && (moves.empty() || Chance(4))) {
                return {{ActionKind::Finish, {}}};
            }
            if (!moves.empty()) {
                return {Pick(moves)};
            }
            return {};
        }
        // A piece with somewhere to go, then one of its moves.
        std::vector<std::vector<Action>> options;
        for (const Action& start : starts) {
            TFigurky pieces = game.Pieces;
            const int color = pieces.ColorAt(start.At.X, start.At.Y);
            const int index = pieces.IndexAt(color, start.At.X, start.At.Y);
            for (int x = 0; x < 8; ++x) {
                for (int y = 0; y < 8; ++y) {
                    if (!pieces.IsOccupied(x, y) && pieces.CanMoveTo(color, index, x, y)) {
                        options.push_back({start, {ActionKind::To, {x, y}}});
                    }
                }
            }
        }
        if (!options.empty()) {
            return options[Below(static_cast<int>(options.size()))];
        }
        if (!huffs.empty()) {
            return {Pick(huffs)};
        }
        return {};
    }

    bool Chance(int oneIn) { return Below(oneIn) == 0; }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  private:
    Action Pick(const std::vector<Action>& from) {
        return from[Below(static_cast<int>(from.size()))];
    }

    std::mt19937 rng_;
};

} // namespace pelmo::testing
