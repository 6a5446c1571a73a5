#pragma once

// The position editor's board: what stands on each cell before it becomes a game, the rules a
// set-up position must keep to start one, and the start state it gives. The editor's window
// only shows a PositionSetup and hands clicks and keys to it.

#include "game_snapshot.h"
#include "types.h"

#include <array>
#include <cstdint>

namespace pelmo {

enum class SetupPiece : std::uint8_t { Empty, WhiteMan, WhiteKing, BlackMan, BlackKing };

struct PositionSetup {
    // [y][x]: row 0 is Black's back row, at the top as the board shows it.
    std::array<std::array<SetupPiece, 8>, 8> Cells{};
    int ToMove = White;

    static PositionSetup Cleared();                     // an empty board, White to move
    static PositionSetup StartPosition();               // the game's starting layout
    static PositionSetup Of(const GameSnapshot& state); // the pieces and side of a game

    SetupPiece At(Cell cell) const;
    // Puts a piece on a dark cell; a light cell, or a cell off the board, stays as it is.
    void Put(Cell cell, SetupPiece piece);
    // What a click does to a dark cell: empty, White man, White king, Black man, Black king,
    // and round again. A man is never offered on the row where it would already be a king:
    // the click goes on to the king.
    void Cycle(Cell cell);

    friend bool operator==(const PositionSetup&, const PositionSetup&) = default;
};

// Why the set-up position cannot start a game (a Slovak text the window translates in the
// context "PositionEditor"), or nullptr when it can: a side with more than its eight pieces,
// a man on the row where it would already be a king, a side without pieces, or a side to
// move without a turn (the game would already have ended).
const char* SetupRefusal(const PositionSetup& setup);

// The setup's pieces as the game holds them, each side numbered in the order of its squares;
// a side's pieces past its eighth are left out.
TFigurky SetupPieces(const PositionSetup& setup);

// The start state of a game from a position SetupRefusal accepts, as a saved game holds it:
// each side's pieces numbered in the order of their squares, the captured rest at their
// starting cells, the side to move's capture chains counted, no huff offered.
GameSnapshot SetupStart(const PositionSetup& setup);

} // namespace pelmo
