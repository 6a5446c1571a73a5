#pragma once

// Building a position for a test from a short list of pieces.

#include <initializer_list>
#include <vector>
#include <stdexcept>

#include "core/figurky.h"

namespace pelmo::testing {

// One piece of a test position: colour pelmo::Black or pelmo::White, a man or a king, its cell.
struct PieceAt {
    int color;
    bool king;
    int x;
    int y;
};

// A position holding exactly the listed pieces. Indices are handed out 1, 2, ... per colour
// in list order; every other piece is not alive and sits at (0, 0), out of the way of the
// rules, which only look at alive pieces. No selection, no glide, huff mode off.
// Throws std::invalid_argument on a colour other than Black/White or a ninth piece of a colour,
// so that a mistyped test fails loudly instead of writing outside the arrays.
inline TFigurky MakePosition(const std::vector<PieceAt>& pieces) {
    TFigurky position;
    for (int color = Black; color <= White; ++color) {
        for (int index = 1; index <= 8; ++index) {
            position.Pos[color][index] = {0, 0};
            position.King[color][index] = false;
            position.Alive[color][index] = false;
        }
    }
    int next[3] = {0, 1, 1};
    for (const PieceAt& piece : pieces) {
        if (piece.color != Black && piece.color != White) {
            throw std::invalid_argument("MakePosition: colour must be Black or White");
        }
        const int index = next[piece.color]++;
        if (index > 8) {
            throw std::invalid_argument("MakePosition: more than eight pieces of one colour");
        }
        position.Pos[piece.color][index] = {piece.x, piece.y};
        position.King[piece.color][index] = piece.king;
        position.Alive[piece.color][index] = true;
    }
    return position;
}

inline TFigurky MakePosition(std::initializer_list<PieceAt> pieces) {
    return MakePosition(std::vector<PieceAt>(pieces));
}

}  // namespace pelmo::testing
