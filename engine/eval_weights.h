#pragma once

// The evaluation's weights, fitted by pelmo-fit (bench/fit.cpp) to the results of games
// the engine played itself; see evaluation.h for the terms. Written by the tool: fit anew
// rather than edit by hand.

#include "evaluation.h"

namespace pelmo::engine {

// clang-format off
inline constexpr EvalWeights kEvalWeights = {
    // a man on each cell, from Black's side: row 0 (its home row) first
    0, 65, 0, 137, 0, 77, 0, 11,
    4, 0, 49, 0, 84, 0, 37, 0,
    0, 38, 0, 67, 0, 25, 0, 10,
    23, 0, 20, 0, 79, 0, 103, 0,
    0, 120, 0, 87, 0, 59, 0, 85,
    157, 0, 50, 0, 106, 0, 146, 0,
    0, 348, 0, 328, 0, 327, 0, 321,
    0, 0, 0, 0, 0, 0, 0, 0,
    // a king on each cell, from Black's side: row 0 (its home row) first
    0, 248, 0, 235, 0, 279, 0, 214,
    264, 0, 238, 0, 152, 0, 241, 0,
    0, 234, 0, 216, 0, 201, 0, 252,
    236, 0, 207, 0, 217, 0, 250, 0,
    0, 227, 0, 177, 0, 256, 0, 247,
    290, 0, 199, 0, 234, 0, 225, 0,
    0, 270, 0, 275, 0, 184, 0, 230,
    222, 0, 255, 0, 237, 0, 232, 0,
    // the move in hand, a plain step at hand
    20, 13,
    // a man nothing can stop from crowning, by the rows it has come: 3, 4, 5, 6
    73, 150, 297, 279,
    // a man on the home row, the trade of a material lead, kings against none
    10, 210, 216,
};
// clang-format on

} // namespace pelmo::engine
