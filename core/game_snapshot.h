#pragma once

// The state of a game as a saved game holds it: the one definition the undo history, the
// saved-game format and the engine's conversion share.

#include "figurky.h"
#include "rozhodca.h"

namespace pelmo {

// Everything a saved game holds: the piece set without its glide, the referee without
// GameOver, and whether the huff button is enabled; beyond a saved game, how the players
// ended the game (the referee's EndedBy), which a record keeps and a saved game does not.
struct GameSnapshot {
    TFigurky Pieces;
    TRozhodca Referee;
    bool HuffButtonEnabled = false;

    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

} // namespace pelmo
