#pragma once

// The numeric notation of 8 x 8 draughts: the 32 dark squares numbered 1..32 left to right
// along each row, from row 0 (Black's side) to row 7. A plain move "22-18", a capture chain
// "26x17x10", a plain move followed by captures "22-18x9", a huff removal "h12" before the
// turn's move ("h12 22-18").

#include "game_history.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

// 1..32 for a dark square of the board, 0 for any other cell.
int SquareNumber(Cell cell);
// The cell of square 1..32; nothing for any other number.
std::optional<Cell> SquareCell(int square);

// One turn as the move list shows it.
struct RecordedTurn {
    int Color = White;          // the side that played it
    std::optional<Cell> Huff;   // the piece taken away before the move
    std::vector<Cell> Path;     // the moving piece's start cell, then every landing cell
    std::vector<bool> Captures; // per landing cell: the step jumped a piece
    bool Finished = false;      // the player ended the turn
    std::size_t FirstStep = 0;  // the turn's steps in GameRecord::Steps: [FirstStep, EndStep)
    std::size_t EndStep = 0;
};

// Groups the record's steps into turns; the last turn may be unfinished.
std::vector<RecordedTurn> SplitTurns(const GameRecord& record);

// "h12 22-18x9": the huff removal, a blank, the move. A turn without a move is only its huff.
std::string FormatTurn(const RecordedTurn& turn);

// A turn written by FormatTurn, as the huff square (0 for none) and the move. The move may
// be missing only after a huff; a lone square is the end of a chain that began before the
// record did. Nothing when the text is no turn: unknown squares, a plain step after the
// first, a separator without a landing square, stray characters.
struct ParsedTurn {
    int HuffSquare = 0;
    std::vector<int> Squares;   // start, then landings; empty when the turn has no move
    std::vector<bool> Captures; // per landing
};
std::optional<ParsedTurn> ParseTurn(std::string_view text);
// A move token alone ("22-18x9" or "15", no huff); nothing when it is not one.
std::optional<ParsedTurn> ParseMove(std::string_view text);
// A huff token alone ("h12"): its square, or 0 when it is not one.
int ParseHuff(std::string_view text);

} // namespace pelmo
