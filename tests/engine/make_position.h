#pragma once

// A position between turns from a short text of pieces ("W M 2 5; B K 7 0"), with the side to
// move's huff bookkeeping worked out from the board.

#include "engine/position.h"
#include "support/positions.h"

namespace pelmo::engine::testing {

inline Position MakePosition(const char* pieces, int side) {
    TRozhodca referee;
    referee.Turn = side;
    Position p = FromGame(pelmo::testing::ParsePosition(pieces), referee, false);
    BeginTurn(p);
    return p;
}

} // namespace pelmo::engine::testing
