#pragma once

// Random positions for the capture search tests and the hard-position finder. Every piece,
// alive or not, stands on its own dark cell, as in a real game.

#include "core/figurky.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

namespace pelmo::testing {

class RandomPositions {
  public:
    explicit RandomPositions(unsigned seed) : rng_(seed) {}

    std::mt19937& Engine() { return rng_; }

    // Any mix: each position draws its own share of kings and of captured pieces, so that the
    // set runs from the crowded opening to a few kings on an empty board.
    TFigurky Spread() {
        TFigurky position;
        const double kingShare = Uniform(0.0, 0.1);
        const double aliveShare = Uniform(0.15, 1.0);
        std::array<int, 32> cells = ShuffledDarkCells();
        int next = 0;
        ForEachPiece([&](int color, int index) {
            Place(position, color, index, cells[next++]);
            position.King[color][index] = Uniform(0.0, 1.0) < kingShare;
            position.Alive[color][index] = Uniform(0.0, 1.0) < aliveShare;
        });
        return position;
    }

    // One or two kings of one colour with up to eight opponents on their diagonals, close
    // by, where chains run long and branch much: the positions that are slow for the
    // literal search. A few own pieces and stray opponents are added to block some paths.
    TFigurky DenseAroundKings() {
        TFigurky position;
        std::array<int, 32> cells = ShuffledDarkCells();
        ForEachPiece([&](int c, int index) { position.Alive[c][index] = false; });
        const int color = Pick(1, 2);
        const int other = OtherColor(color);
        std::vector<int> free(cells.begin(), cells.end());
        const auto take = [&](int cell) { free.erase(std::find(free.begin(), free.end(), cell)); };

        const int kings = Pick(1, 2);
        for (int index = 1; index <= kings; ++index) {
            const int cell = free[Pick(0, static_cast<int>(free.size()) - 1)];
            take(cell);
            Place(position, color, index, cell);
            position.King[color][index] = true;
            position.Alive[color][index] = true;
        }
        // Opponents: mostly on a king's diagonals within three cells, some anywhere.
        const int opponents = Pick(1, 8);
        for (int index = 1; index <= opponents; ++index) {
            std::vector<int> near;
            for (int cell : free) {
                for (int k = 1; k <= kings; ++k) {
                    const Cell at = position.Pos[color][k];
                    const int dx = std::abs(cell % 8 - at.X);
                    const int dy = std::abs(cell / 8 - at.Y);
                    if (dx == dy && dx <= 3) {
                        near.push_back(cell);
                        break;
                    }
                }
            }
            const bool stray = near.empty() || Uniform(0.0, 1.0) < 0.2;
            const std::vector<int>& from = stray ? free : near;
            const int cell = from[Pick(0, static_cast<int>(from.size()) - 1)];
            take(cell);
            Place(position, other, index, cell);
            position.King[other][index] = Uniform(0.0, 1.0) < 0.3;
            position.Alive[other][index] = true;
        }
        const int own = Pick(0, 3);
        for (int index = kings + 1; index <= kings + own; ++index) {
            const int cell = free[Pick(0, static_cast<int>(free.size()) - 1)];
            take(cell);
            Place(position, color, index, cell);
            position.King[color][index] = Uniform(0.0, 1.0) < 0.3;
            position.Alive[color][index] = true;
        }
        // The pieces left out are captured ones; they too keep a cell of their own.
        ForEachPiece([&](int c, int index) {
            if (!position.Alive[c][index]) {
                const int cell = free.back();
                free.pop_back();
                Place(position, c, index, cell);
            }
        });
        return position;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  private:
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }

    // The 32 dark cells as y * 8 + x, in random order.
    std::array<int, 32> ShuffledDarkCells() {
        std::array<int, 32> cells{};
        int n = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (IsDarkCell(x, y)) {
                    cells[n++] = y * 8 + x;
                }
            }
        }
        std::shuffle(cells.begin(), cells.end(), rng_);
        return cells;
    }

    static void Place(TFigurky& position, int color, int index, int cell) {
        position.Pos[color][index] = {cell % 8, cell / 8};
    }

    std::mt19937 rng_;
};

} // namespace pelmo::testing
