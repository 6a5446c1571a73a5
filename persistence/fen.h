#pragma once

// Draughts FEN: a position as the side to move and each side's squares, "W:W21,K30:B1,2"
// (kings marked K). The start of a game record that does not begin at the start position.

#include "core/game_history.h"
#include "pdn_error.h"

#include <string>
#include <string_view>

namespace pelmo {

std::string FormatFen(const GameSnapshot& state);
// Reads a FEN into a start state: pieces numbered in square order, the captured rest at
// their starting cells, the side to move's capture chains computed, no huff offered.
// Accepts ranges ("21-23"), blanks and a closing '.'. Throws PdnError.
GameSnapshot ParseFen(std::string_view fen);
// The two states hold the same pieces on the same squares with the same side to move: what
// a FEN tells of them.
bool SameFenPosition(const GameSnapshot& a, const GameSnapshot& b);

} // namespace pelmo
